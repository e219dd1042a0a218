"""The README's dask example, as a user copies it: the help page shows the
same code, and saved as a file it runs to its end."""

import csv
import html
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

SOURCE = Path(__file__).resolve().parents[2]
CLI = os.environ.get("HYDROLARK_CLI", "hydrolark-cli")
SECTIONS = {
    "brook.csv": "station,elevation,n\n0,10,0.035\n10,0,\n20,10,\n",
    "ditch.csv": "0,10,0.03\n4,2,\n6,2,0.02\n8,2,0.03\n12,10,\n",
}


def readme_dask_example():
    """The README's indented code block that uses dask.distributed."""
    readme = (SOURCE / "README.md").read_text()
    for block in re.findall(r"(?:^(?:    .*)?\n)+", readme, re.M):
        if "from dask.distributed import Client" in block:
            lines = block.strip("\n").split("\n")
            return "\n".join(line[4:] for line in lines) + "\n"
    pytest.fail("the README has no dask example")


def test_the_help_page_shows_the_readmes_example():
    page = (SOURCE / "help" / "pages" / "command_line.html").read_text()
    shown = [html.unescape(p) for p in re.findall(r"<pre>(.*?)</pre>", page, re.S)
             if "dask.distributed" in p]
    assert shown == [readme_dask_example().rstrip("\n")]


def test_the_readmes_example_runs_as_a_script(tmp_path):
    pytest.importorskip("distributed")
    (tmp_path / "sections").mkdir()
    for name, points in SECTIONS.items():
        (tmp_path / "sections" / name).write_text(points)
    (tmp_path / "rating.py").write_text(readme_dask_example())
    try:
        run = subprocess.run([sys.executable, "rating.py"], cwd=tmp_path, capture_output=True,
                             text=True, timeout=180)
    except subprocess.TimeoutExpired:
        pytest.fail("the example did not finish")
    assert run.returncode == 0, run.stderr
    for name in SECTIONS:
        words = [CLI, "table", "--channel", "irregular", "--solve-for", "flow", "--depth", "5",
                 "--slope", "0.001", "--points", str(tmp_path / "sections" / name),
                 "--vary", "depth", "--min", "1", "--max", "9", "--increment", "0.5",
                 "--format", "json"]
        expected = json.loads(subprocess.run(words, capture_output=True, text=True,
                                             check=True).stdout)
        with open(tmp_path / "ratings" / name, newline="") as rating:
            rows = list(csv.reader(rating))
        assert rows[0] == expected["columns"]
        # Every cell reads as a number, as a program reading the CSV takes it.
        got = np.array([[float(cell) for cell in row] for row in rows[1:]])
        want = np.array([[v if isinstance(v, (int, float)) else np.nan for v in row]
                         for row in expected["rows"]])
        assert want.shape[0] > 5 and np.array_equal(got, want, equal_nan=True), name
