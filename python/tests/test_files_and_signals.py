"""Paths, files that are no regular files, and Ctrl+C: what a script meets
around the module's calls."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import hydrolark

PIPE = dict(channel="circular", flow=2.5, diameter=18, slope=0.005, n=0.013)
SECTION = "station,elevation,n\n0,10,0.035\n10,0,\n20,10,0.03\n30,12,\n"


@pytest.mark.parametrize("name", ["--help", "-h", "-", "--version", "--", "-x.hyk"])
def test_a_path_is_never_an_option(tmp_path, monkeypatch, name):
    monkeypatch.chdir(tmp_path)
    assert hydrolark.write_project(name, **PIPE) is None
    assert (tmp_path / name).is_file()
    assert hydrolark.read_project(name)["flow"] == 2.5
    from_file = hydrolark.solve(project=name)
    assert from_file["depth"] == hydrolark.solve(**PIPE)["depth"]
    table = hydrolark.table(project=name, vary="flow", min=1, max=3, increment=1)
    assert list(table["flow"]) == [1, 2, 3]


@pytest.mark.parametrize("name", ["-", "--help"])
def test_a_points_file_of_any_name(tmp_path, monkeypatch, name):
    monkeypatch.chdir(tmp_path)
    (tmp_path / name).write_text(SECTION)
    (tmp_path / "section.csv").write_text(SECTION)
    case = dict(channel="irregular", solve_for="flow", depth=5, slope=0.001)
    assert (hydrolark.solve(points=name, **case)["flow"]
            == hydrolark.solve(points="section.csv", **case)["flow"])


def test_a_missing_file_raises(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(FileNotFoundError):
        hydrolark.solve(project="--help")
    with pytest.raises(FileNotFoundError):
        hydrolark.table(project="-", vary="flow")
    with pytest.raises(FileNotFoundError):
        hydrolark.solve(channel="irregular", solve_for="flow", depth=5, slope=0.001, points="-")
    with pytest.raises(OSError, match="File not saved"):
        hydrolark.write_project(str(tmp_path / "no such folder" / "pipe.hyk"), **PIPE)


def run_python(code, timeout, *args):
    """Runs `code` in a fresh interpreter; fails the test if it hangs."""
    try:
        return subprocess.run([sys.executable, "-c", textwrap.dedent(code), *args],
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        pytest.fail("the call hung")


# A worker thread makes the call while the main thread waits for it: with
# the lock held in a blocking open(), the main thread would freeze too.
IN_A_THREAD = """
    import sys, threading, hydrolark
    kind, path = sys.argv[1], sys.argv[2]
    calls = {
        "points": lambda: hydrolark.solve(channel="irregular", solve_for="flow", depth=5,
                                          slope=0.001, points=path),
        "project": lambda: hydrolark.solve(project=path),
        "table": lambda: hydrolark.table(project=path),
        "read_project": lambda: hydrolark.read_project(path),
        "write_project": lambda: hydrolark.write_project(path, channel="circular"),
    }
    raised = []
    def call():
        try:
            calls[kind]()
        except Exception as e:
            raised.append(e)
    worker = threading.Thread(target=call, daemon=True)
    worker.start()
    worker.join(10)
    if worker.is_alive():
        print("blocked")
        sys.exit(1)
    print(type(raised[0]).__name__ if raised else "returned")
    print(raised[0] if raised else "")
"""


@pytest.mark.parametrize("kind", ["points", "project", "table", "read_project",
                                  "write_project"])
@pytest.mark.parametrize("what,error,message", [
    ("fifo", "OSError", "Not a regular file"),
    ("folder", "IsADirectoryError", "Is a directory"),
])
def test_no_regular_file_is_refused_at_once(tmp_path, kind, what, error, message):
    path = tmp_path / "it"
    if what == "fifo":
        os.mkfifo(path)
    else:
        path.mkdir()
    run = run_python(IN_A_THREAD, 30, kind, str(path))
    assert run.stdout.splitlines()[:1] == [error], (run.stdout, run.stderr)
    assert message in run.stdout and str(path) in run.stdout, run.stdout


LONG_SOLVE = """
    import sys, numpy as np, hydrolark
    flows = np.linspace(1, 900, 1_000_000)
    print("solving", flush=True)
    try:
        hydrolark.solve(channel="irregular", flow=flows, slope=0.001, points=sys.argv[1])
    except KeyboardInterrupt:
        print("interrupted", flush=True)
        sys.exit(0)
    print("finished", flush=True)
"""


def test_ctrl_c_stops_a_long_solve(tmp_path):
    # A section of 100 points: a million cases take many seconds on any
    # machine, far longer than the bound below.
    lines = ["station,elevation,n"] + [f"{2 * i},{10 - 9.5 * (1 - ((i - 49.5) / 49.5) ** 2):.3f},"
                                       "0.035" for i in range(100)]
    points = tmp_path / "river.csv"
    points.write_text("\n".join(lines) + "\n")
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(LONG_SOLVE), str(points)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "solving\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=2)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        pytest.fail("the solve went on for more than 2 s after Ctrl+C")
    assert out == "interrupted\n", (out, err)
