#!/usr/bin/python3
"""hydrolark.solve against the numpy script's vectorised bisection, in one
process: the normal and critical depths of a trapezoid (b 12 ft, sides 2
and 3, S 0.001, n 0.013) for 1,000,000 flows up to 3,000 cfs.

  python_solve.py NUMPY_PEER.py [--rows N] [--repeats R]

The two are timed in turns, R rounds (default 5), and each figure is the
median of its rounds.

Needs the module on PYTHONPATH (build/python).
"""

import argparse
import importlib.util
import time

import numpy as np

import hydrolark


def seconds(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def medians_in_turns(runs, rounds):
    """The median time of each run, the runs taken in turns round after
    round, so that a slower minute of a shared machine falls on all alike."""
    times = [[] for _ in runs]
    for _ in range(rounds):
        for run, taken in zip(runs, times):
            taken.append(seconds(run))
    return [sorted(taken)[len(taken) // 2] for taken in times]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("peer")
    ap.add_argument("--rows", type=int, default=1000000)
    ap.add_argument("--repeats", type=int, default=5, help="rounds of both in turns")
    a = ap.parse_args()
    peer_file = importlib.util.spec_from_file_location("numpy_peer", a.peer)
    peer = importlib.util.module_from_spec(peer_file)
    peer_file.loader.exec_module(peer)

    flows = np.linspace(0.0, 3000.0, a.rows + 1)[1:]
    model = peer.Trapezoid(12.0, 2.0, 3.0, 0.001, 0.013, 1.485919, 32.17405)
    theirs, ours = medians_in_turns([
        lambda: model.depths_vector(flows),
        lambda: hydrolark.solve(channel="trapezoidal", flow=flows, slope=0.001, n=0.013,
                                base_width=12, left_slope=2, right_slope=3),
    ], a.repeats)
    y, _ = model.depths_vector(flows)
    got = hydrolark.solve(channel="trapezoidal", flow=flows, slope=0.001, n=0.013,
                          base_width=12, left_slope=2, right_slope=3)
    worst = float(np.max(np.abs(got["depth"] - y)))
    print(f"{'solve (' + format(a.rows, ',') + ' flows)':<28} {ours * 1000:10.1f} "
          f"{theirs * 1000:10.1f} {theirs / ours:7.1f}x   (depths agree within {worst:.1g} ft)")


if __name__ == "__main__":
    main()
