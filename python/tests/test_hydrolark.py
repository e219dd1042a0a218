"""The Python module against the command line, on the same engine."""

import inspect
import json
import math
import os
import random
import subprocess
import sys
import threading

import numpy as np
import pytest

import hydrolark

CLI = os.environ.get("HYDROLARK_CLI", "hydrolark-cli")
RESULTS = ["flow", "depth", "area", "wetted_perimeter", "hydraulic_radius", "top_width",
           "velocity", "velocity_head", "froude", "critical_depth", "critical_slope"]


def cli_solve(case):
    words = [CLI, "solve", "--format", "json"]
    for key, value in case.items():
        if key == "project":
            words.insert(2, value)
            continue
        words += ["--" + key.replace("_", "-"),
                  repr(value) if isinstance(value, float) else str(value)]
    run = subprocess.run(words, capture_output=True, text=True, check=False)
    return run.returncode, (json.loads(run.stdout) if run.stdout else None), run.stderr


def cli_numbers(answer):
    numbers = {}
    for key in RESULTS:
        value = answer["results"][key]["value"]
        numbers[key] = value if isinstance(value, (int, float)) else math.nan
    return numbers


def same_number(a, b):
    return (math.isnan(a) and math.isnan(b)) or a == b


def random_case(rng, points):
    channel = rng.choice(["rectangular", "trapezoidal", "triangular", "circular", "irregular"])
    case = {"channel": channel, "solve_for": rng.choice(["flow", "depth"]),
            "units": rng.choice(["english", "metric"]), "slope": rng.uniform(1e-4, 0.02)}
    metric = case["units"] == "metric"
    if channel == "irregular":
        case["points"] = points
        case["slope"] = rng.uniform(1e-4, 0.005)
        if case["solve_for"] == "flow":
            case["depth"] = rng.uniform(0.5, 9.5) / (3.28084 if metric else 1)
        else:
            case["flow"] = rng.uniform(1, 300)
        return case
    case["n"] = rng.uniform(0.01, 0.05)
    if channel == "circular":
        case["diameter"] = rng.uniform(300, 1500) if metric else rng.uniform(12, 60)
        size = case["diameter"] / (1000 if metric else 12)
        if case["solve_for"] == "flow":
            case["depth"] = rng.uniform(0.05, 1.0) * size
        else:
            case["flow"] = rng.uniform(0.1, 8) * size ** 2.5 * 3
        return case
    if channel != "triangular":
        case["base_width"] = rng.uniform(0.5, 20)
    if channel != "rectangular":
        case["left_slope"] = rng.uniform(0.5, 4)
        case["right_slope"] = rng.uniform(0.5, 4)
    if case["solve_for"] == "flow":
        case["depth"] = rng.uniform(0.1, 6)
    else:
        case["flow"] = rng.uniform(0.5, 2000)
    return case


@pytest.fixture(scope="module")
def points(tmp_path_factory):
    path = tmp_path_factory.mktemp("sections") / "section.csv"
    path.write_text("station,elevation,n\n0,10,0.035\n10,0,\n20,10,0.03\n30,12,\n")
    return str(path)


def test_numbers_and_texts_are_the_command_lines(points):
    rng = random.Random(20261218)
    for _ in range(60):
        case = random_case(rng, points)
        code, answer, err = cli_solve(case)
        assert code in (0, 3), (case, err)
        expected = cli_numbers(answer)
        for texts in (False, True):
            got = hydrolark.solve(texts=texts, errors="blank", **case)
            for key in RESULTS:
                assert same_number(got[key].item(), expected[key]), (case, key, texts)
            if texts:
                for key in RESULTS:
                    assert got["texts"][key].item() == answer["results"][key]["text"], (case, key)


def test_inputs_broadcast_as_numpy_does():
    flows = np.array([[10.0], [100.0], [1000.0]])
    widths = np.array([5.0, 10.0, 20.0, 40.0])
    got = hydrolark.solve(channel="trapezoidal", flow=flows, base_width=widths, slope=0.001,
                          n=0.013, left_slope=2, right_slope=2)
    assert got["depth"].shape == (3, 4)
    for i, q in enumerate(flows[:, 0]):
        for j, b in enumerate(widths):
            one = hydrolark.solve(channel="trapezoidal", flow=q, base_width=b, slope=0.001,
                                  n=0.013, left_slope=2, right_slope=2)
            assert one["depth"].item() == got["depth"][i, j]


def test_many_cases_on_all_cores_equal_one_by_one():
    rng = np.random.default_rng(7)
    flows = rng.uniform(0.01, 3000, 20000)
    slopes = rng.uniform(1e-4, 0.01, 20000)
    many = hydrolark.solve(channel="trapezoidal", flow=flows, slope=slopes, n=0.013,
                           base_width=12, left_slope=2, right_slope=3)
    for k in range(0, 20000, 997):
        one = hydrolark.solve(channel="trapezoidal", flow=flows[k], slope=slopes[k], n=0.013,
                              base_width=12, left_slope=2, right_slope=3)
        for key in RESULTS:
            assert same_number(one[key].item(), many[key][k]), key
    # The many are searched side by side, the command line's one alone:
    # the same bits.
    for k in range(0, 20000, 4999):
        code, answer, err = cli_solve({"channel": "trapezoidal", "flow": float(flows[k]),
                                       "slope": float(slopes[k]), "n": 0.013, "base_width": 12,
                                       "left_slope": 2, "right_slope": 3})
        assert code == 0, err
        for key, value in cli_numbers(answer).items():
            if key != "flow":
                assert same_number(value, many[key][k]), key


BAD = [
    ({"channel": "circular", "flow": 2, "diameter": 12, "slope": 1.5, "n": 0.013},
     "slope: must be a number greater than 0 and less than 1, got 1.5"),
    ({"channel": "circular", "diameter": 12, "slope": 0.01, "n": 0.013},
     "flow is required: a number greater than 0"),
    ({"channel": "circular", "flow": [2, -1], "diameter": 12, "slope": 0.01, "n": 0.013},
     "flow[1]: must be a number greater than 0, got -1.0"),
    ({"channel": "oval", "flow": 2}, "channel must be one of"),
    ({"channel": "circular", "flow": 2, "depth": 1}, "depth is what the calculation solves"),
    ({"channel": "circular", "flow": float("nan"), "diameter": 12, "slope": 0.01, "n": 0.013},
     "flow: must be a number greater than 0, got nan"),
]


@pytest.mark.parametrize("case,message", BAD)
def test_bad_input_raises_input_error(case, message):
    with pytest.raises(hydrolark.InputError) as raised:
        hydrolark.solve(**case)
    assert isinstance(raised.value, ValueError)
    assert message in str(raised.value)


def test_faults_and_blank_results():
    with pytest.raises(hydrolark.SolveError, match="no width"):
        hydrolark.solve(channel="trapezoidal", solve_for="flow", depth=2, base_width=0,
                        left_slope=0, right_slope=0, slope=0.001, n=0.013)
    unsolved = hydrolark.solve(channel="trapezoidal", solve_for="flow", depth=[2, 2],
                               base_width=[0, 5], left_slope=0, right_slope=0, slope=0.001,
                               n=0.013, errors="blank")
    assert list(unsolved["status"]) == [hydrolark.UNSOLVED, hydrolark.SOLVED]
    assert unsolved["error"][0].startswith("case [0]: cannot solve: ")
    got = hydrolark.solve(channel="circular", flow=[1000, 2, -1], diameter=[12, 18, 18],
                          slope=0.005, n=0.013, errors="blank", texts=True)
    assert math.isnan(got["depth"][0]) and got["texts"]["depth"][0] == "Overflow"
    assert got["error"][0] == "" and got["error"][1] == ""
    assert got["depth"][1] > 0
    assert math.isnan(got["area"][2]) and got["error"][2].startswith("flow[2]: must be")


def test_table_is_the_command_lines():
    options = dict(channel="trapezoidal", flow=100, slope=0.001, n=0.013, base_width=10,
                   left_slope=2, right_slope=2, vary="flow", min=10, max=30, increment=5)
    words = [CLI, "table", "--format", "json"]
    for key, value in options.items():
        words += ["--" + key.replace("_", "-"), str(value)]
    expected = json.loads(subprocess.run(words, capture_output=True, text=True,
                                         check=True).stdout)
    got = hydrolark.table(**options)
    assert list(got) == expected["columns"]
    for c, key in enumerate(expected["columns"]):
        assert list(got[key]) == [row[c] for row in expected["rows"]]
    with pytest.raises(hydrolark.InputError, match="max"):
        hydrolark.table(**dict(options, max=5))


def test_projects_written_and_read(tmp_path):
    path = str(tmp_path / "pipe.hyk")
    hydrolark.write_project(path, channel="circular", flow=2.5, diameter=18, slope=0.005,
                            n=0.013, name="Culvert 7")
    project = hydrolark.read_project(path)
    assert project["channel"] == "circular" and project["name"] == "Culvert 7"
    assert project["flow"] == 2.5 and project["diameter"] == 18
    from_file = hydrolark.solve(project=path)
    code, answer, _ = cli_solve({"project": path})
    assert code == 0
    assert from_file["depth"].item() == answer["results"]["depth"]["value"]
    with pytest.raises(OSError, match="Cannot open entire file"):
        hydrolark.read_project(str(tmp_path / "none.hyk"))


def test_another_thread_runs_during_a_large_solve():
    # With a switch interval this long, the interpreter never takes the lock
    # from this thread by itself: the other thread can run before the solve
    # returns only if the solve lets go of it.
    flows = np.linspace(0.01, 3000, 400000)
    go = threading.Event()
    finished = [False]
    ran_while_solving = []

    def other():
        go.wait()
        ran_while_solving.append(not finished[0])

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        worker = threading.Thread(target=other)
        worker.start()
        go.set()
        hydrolark.solve(channel="trapezoidal", flow=flows, slope=0.001, n=0.013,
                        base_width=12, left_slope=2, right_slope=3)
        finished[0] = True
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert ran_while_solving == [True]


KEYWORDS = ["channel", "solve_for", "units", "flow", "depth", "slope", "n", "diameter",
            "base_width", "left_slope", "right_slope", "depth_ratio", "points", "project",
            "sig_digits",
            "dec_digits", "name"]


@pytest.mark.parametrize("function,first,own", [
    (hydrolark.solve, [], {"texts": False, "errors": "raise"}),
    (hydrolark.table, [], {"vary": None, "min": None, "max": None, "increment": None}),
    (hydrolark.write_project, ["path"], {}),
])
def test_the_keywords_have_a_signature(function, first, own):
    params = inspect.signature(function).parameters
    assert list(params) == first + KEYWORDS + list(own)
    keywords = [p for p in params.values() if p.name not in first]
    assert all(p.kind is p.KEYWORD_ONLY for p in keywords)
    assert {p.name: p.default for p in keywords} == dict(dict.fromkeys(KEYWORDS), **own)


def test_the_docstring_gives_each_input_and_result_with_its_units():
    doc = hydrolark.solve.__doc__
    assert "Parameters\n----------\n" in doc and "Returns\n-------\n" in doc
    lines = doc.splitlines()
    units = {}
    for system in ("english", "metric"):
        code, answer, _ = cli_solve({"channel": "circular", "units": system, "flow": 0.2,
                                     "diameter": 600, "slope": 0.005, "n": 0.013})
        units[system] = {k: r["unit"] for k, r in answer["results"].items()}
    for key in RESULTS:
        entry = next(line for line in lines if line.strip().startswith(key + " : Flow")
                     or line.startswith("    " + key + " : "))
        if units["english"][key]:
            assert f'{units["english"][key]} (english) or {units["metric"][key]} (metric)' in entry
        else:
            assert "no unit" in entry, entry
    for key in KEYWORDS[3:12]:
        at = lines.index(next(line for line in lines if line.startswith(key + " : ")))
        assert any(unit in lines[at + 1] for unit in ("(english)", "no unit", "in percent")), \
            lines[at + 1]


def test_the_version_is_the_command_lines():
    out = subprocess.run([CLI, "--version"], capture_output=True, text=True, check=True).stdout
    assert out.split() == ["hydrolark-cli", hydrolark.__version__]


TRAPEZOID = dict(channel="trapezoidal", flow=100, slope=0.001, n=0.013, base_width=10,
                 left_slope=2, right_slope=2)
SLOPES = np.full((4, 3), 0.001)
SLOPES[3, 1] = np.nan

ELEMENT_ERRORS = [
    (dict(slope=SLOPES), (3, 1),
     "slope[3, 1]: must be a number greater than 0 and less than 1, got nan"),
    # The element of the input's own array, broadcast or not.
    (dict(slope=[[0.001], [0.002], [-0.5], [0.004]], base_width=[5, 10, 20]), (2, 0),
     "slope[2, 0]: must be a number greater than 0 and less than 1, got -0.5"),
    (dict(base_width=[5, -1, 20]), (1,), "base_width[1]: must be a number at least 0, got -1.0"),
    (dict(flow=[10, math.inf]), (1,), "flow[1]: must be a number greater than 0, got inf"),
    (dict(n=0), (), "n: must be a number greater than 0 and less than 1, got 0.0"),
]


@pytest.mark.parametrize("inputs,where,message", ELEMENT_ERRORS)
def test_errors_name_the_keyword_and_the_element(inputs, where, message):
    case = dict(TRAPEZOID, **inputs)
    with pytest.raises(hydrolark.InputError) as raised:
        hydrolark.solve(**case)
    assert str(raised.value) == message
    got = hydrolark.solve(errors="blank", **case)
    assert got["error"][where] == message
    assert got["status"][where] == hydrolark.INVALID and math.isnan(got["depth"][where])
    others = got["status"] != hydrolark.INVALID
    assert (got["status"][others] == hydrolark.SOLVED).all()
    assert (got["error"][others] == "").all()


def test_a_call_that_is_wrong_raises_as_python_does():
    with pytest.raises(TypeError, match="colour"):
        hydrolark.solve(channel="circular", colour="red")
    with pytest.raises(TypeError):
        hydrolark.solve("circular")
    with pytest.raises(hydrolark.InputError, match="errors must be 'raise' or 'blank'"):
        hydrolark.solve(errors="ignore", **TRAPEZOID)
    with pytest.raises(hydrolark.InputError, match=r"slope: must be a number"):
        hydrolark.solve(**dict(TRAPEZOID, slope="steep"))
    with pytest.raises(hydrolark.InputError, match="cannot be broadcast") as raised:
        hydrolark.solve(**dict(TRAPEZOID, flow=[1, 2], base_width=[1, 2, 3]))
    assert "\n" not in str(raised.value)


def test_nan_follows_errors_like_any_bad_input():
    case = dict(TRAPEZOID, flow=[10, math.nan, 20])
    got = hydrolark.solve(errors="blank", **case)
    assert list(got["status"]) == [hydrolark.SOLVED, hydrolark.INVALID, hydrolark.SOLVED]
    assert got["error"][1] == "flow[1]: must be a number greater than 0, got nan"
    assert math.isnan(got["depth"][1]) and got["depth"][0] > 0 and got["depth"][2] > 0
    with pytest.raises(hydrolark.InputError, match=r"^flow\[1\]: "):
        hydrolark.solve(**case)


@pytest.mark.parametrize("texts", [False, True])
def test_overflow_is_told_apart_from_a_blank(texts):
    pipe = dict(channel="circular", diameter=12, slope=0.005, n=0.013, texts=texts)
    got = hydrolark.solve(flow=[1000, 2, -1], errors="blank", **pipe)
    assert [hydrolark.STATUS[s] for s in got["status"]] == ["overflow", "solved", "invalid"]
    assert got["status"].dtype == np.uint8
    assert list(got["error"][:2]) == ["", ""]
    assert got["status"][1] == hydrolark.SOLVED and got["depth"][1] > 0
    # Overflow is no error: it does not raise.
    alone = hydrolark.solve(flow=1000, **pipe)
    assert alone["status"] == hydrolark.OVERFLOW and math.isnan(alone["depth"])


@pytest.mark.parametrize("units", ["english", "metric"])
def test_results_carry_their_units(units):
    case = {"channel": "circular", "units": units, "flow": 0.2, "diameter": 600, "slope": 0.005,
            "n": 0.013}
    _, answer, _ = cli_solve(case)
    assert hydrolark.solve(**case)["units"] == {k: r["unit"]
                                                for k, r in answer["results"].items()}


def cli_table(options):
    words = [CLI, "table", "--format", "json"]
    for key, value in options.items():
        words += ["--" + key.replace("_", "-"), str(value)]
    return json.loads(subprocess.run(words, capture_output=True, text=True, check=True).stdout)


@pytest.mark.parametrize("vary", ["base_width", "base-width"])
def test_table_varies_an_input_by_its_key(vary):
    got = hydrolark.table(vary=vary, min=5, max=15, increment=5, **TRAPEZOID)
    assert got.vary == "base_width" and list(got["base_width"]) == [5, 10, 15]


@pytest.mark.parametrize("channel", ["trapezoidal", "irregular"])
def test_table_keys_do_not_change_with_the_units(points, channel):
    options = dict(TRAPEZOID, vary="flow", min=10, max=30, increment=5)
    if channel == "irregular":
        options = dict(channel="irregular", solve_for="flow", depth=5, slope=0.001,
                       points=points, vary="depth", min=1, max=9, increment=1)
    keys = None
    for units in ("english", "metric"):
        options["units"] = units
        expected = cli_table(options)
        got = hydrolark.table(**options)
        assert list(got) == expected["columns"] and "" not in got
        assert keys in (None, list(got))
        keys = list(got)
        assert got.headers == dict(zip(expected["columns"], expected["headers"]))
        assert got.vary == expected["vary"]
        flow_unit = {"english": "cfs", "metric": "m^3/s"}[units]
        assert got.units["flow"] == flow_unit and got.units["n"] == ""
        assert len(got["flow"]) == len(expected["rows"])
