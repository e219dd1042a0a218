"""Rating tables of a folder of sections on a two-worker dask cluster, as
the README shows it, against the command line's."""

import csv
import json
import os
import subprocess
import sys

import numpy as np
import pytest

distributed = pytest.importorskip("distributed")
cloudpickle = pytest.importorskip("cloudpickle")

CLI = os.environ.get("HYDROLARK_CLI", "hydrolark-cli")
RANGE = dict(vary="depth", min=1, max=9, increment=0.5)


def rating(section, out):
    import hydrolark
    t = hydrolark.table(channel="irregular", solve_for="flow", depth=5, slope=0.001,
                        points=str(section), **RANGE)
    np.savetxt(out, np.column_stack(list(t.values())), delimiter=",",
               header=",".join(f'"{h}"' for h in t), comments="", fmt="%.17g")
    return out


SECTIONS = {
    "brook.csv": "station,elevation,n\n0,10,0.035\n10,0,\n20,10,\n",
    "ditch.csv": "0,10,0.03\n4,2,\n6,2,0.02\n8,2,0.03\n12,10,\n",
    "river.csv": "station,elevation,n\n0,12,0.05\n30,6,0.035\n40,0.5,\n60,0.5,0.05\n70,6,\n"
                 "100,12,\n",
}


def test_a_folder_of_sections_on_two_workers(tmp_path):
    for name, points in SECTIONS.items():
        (tmp_path / name).write_text(points)
    # The workers are other processes: the task goes to them by value.
    cloudpickle.register_pickle_by_value(sys.modules[__name__])
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        sections = sorted(tmp_path.glob("*.csv"))
        jobs = [client.submit(rating, p, p.with_suffix(".rating"), pure=False)
                for p in sections]
        written = client.gather(jobs)
    assert len(written) == len(SECTIONS)
    for section, out in zip(sections, written):
        words = [CLI, "table", "--channel", "irregular", "--solve-for", "flow", "--depth", "5",
                 "--slope", "0.001", "--points", str(section), "--format", "json"]
        for key, value in RANGE.items():
            words += ["--" + key, str(value)]
        expected = json.loads(subprocess.run(words, capture_output=True, text=True,
                                             check=True).stdout)
        with open(out, newline="") as written_file:
            assert next(csv.reader(written_file)) == expected["columns"]
        got = np.loadtxt(out, delimiter=",", skiprows=1, ndmin=2)
        want = np.array([[v if isinstance(v, (int, float)) else np.nan for v in row]
                         for row in expected["rows"]])
        assert want.shape[0] > 5 and got.shape == want.shape, section
        assert np.array_equal(got, want, equal_nan=True), section
