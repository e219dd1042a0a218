"""Design through the module: solving for the slope, n, the base width or
the pipe's diameter gives the command line's answer, under the input's key."""

import json
import math
import os
import subprocess

import numpy as np
import pytest

import hydrolark

CLI = os.environ.get("HYDROLARK_CLI", "hydrolark-cli")
KEY = {"slope": "slope", "n": "n", "base-width": "base_width", "diameter": "diameter"}


def cli_design(case):
    words = [CLI, "solve", "--format", "json"]
    for key, value in case.items():
        words += ["--" + key.replace("_", "-"),
                  repr(value) if isinstance(value, float) else str(value)]
    run = subprocess.run(words, capture_output=True, text=True, check=False)
    return run.returncode, json.loads(run.stdout), run.stderr


@pytest.fixture(scope="module")
def section(tmp_path_factory):
    # One n for the whole section, as an n design needs.
    return ditch_points(tmp_path_factory.mktemp("design"), 0.03)


def ditch_points(folder, n):
    path = folder / "ditch.csv"
    path.write_text(f"station,elevation,n\n0,10,{n!r}\n10,0,\n20,10,\n30,12,\n")
    return str(path)


RECTANGLE = {"channel": "rectangular", "flow": 40.0, "depth": 1.3, "slope": 0.002,
             "n": 0.015, "base_width": 8.0}
TRAPEZOID = {"channel": "trapezoidal", "flow": 120.0, "depth": 2.1, "slope": 0.002,
             "n": 0.015, "base_width": 8.0, "left_slope": 1.5, "right_slope": 2.5}
TRIANGLE = {"channel": "triangular", "flow": 15.0, "depth": 1.4, "slope": 0.002, "n": 0.015,
            "left_slope": 1.5, "right_slope": 2.5}
PIPE = {"channel": "circular", "flow": 20.0, "depth": 1.5, "slope": 0.002, "n": 0.013,
        "diameter": 30.0}
DITCH = {"channel": "irregular", "flow": 150.0, "depth": 4.0, "slope": 0.002, "n": None}
METRIC_TRAPEZOID = dict(TRAPEZOID, units="metric", flow=3.4, depth=0.64, base_width=2.4)

# Each mode on each type that has it: the given inputs, less the solved one.
DESIGNS = [
    ("slope", RECTANGLE), ("slope", TRAPEZOID), ("slope", TRIANGLE), ("slope", PIPE),
    ("slope", DITCH), ("n", RECTANGLE), ("n", TRIANGLE), ("n", PIPE), ("n", DITCH),
    ("base-width", RECTANGLE), ("base-width", TRAPEZOID), ("base-width", METRIC_TRAPEZOID),
    ("diameter", PIPE), ("diameter", dict(PIPE, depth_ratio=80.0)),
]


def design_case(mode, inputs, section):
    case = {k: v for k, v in inputs.items() if v is not None and k != KEY[mode]}
    if mode == "diameter":
        del case["depth"]
    if case["channel"] == "irregular":
        case["points"] = section
    return dict(case, solve_for=mode)


@pytest.mark.parametrize("mode,inputs", DESIGNS,
                         ids=[f"{m}-{i['channel']}-{i.get('units', 'english')}"
                              for m, i in DESIGNS])
def test_a_design_is_the_command_lines_and_gives_the_flow_back(mode, inputs, section, tmp_path):
    case = design_case(mode, inputs, section)
    code, expected, err = cli_design(case)
    assert code == 0, err
    solved = expected["solved"][mode]
    got = hydrolark.solve(texts=True, **case)
    key = KEY[mode]
    assert got[key].dtype == np.float64 and got[key].item() == solved["value"]
    assert got["units"][key] == solved["unit"] and got["texts"][key].item() == solved["text"]
    assert got["status"].item() == hydrolark.SOLVED
    for result, shown in expected["results"].items():
        value = shown["value"] if shown["value"] is not None else math.nan
        assert got[result].item() == value or math.isnan(value) and math.isnan(got[result])

    back = {k: v for k, v in case.items() if k not in ("flow", "depth_ratio")}
    back.update({"solve_for": "flow", key: got[key].item(), "depth": got["depth"].item()})
    if mode == "n" and case["channel"] == "irregular":
        # A section's n is its points'.
        back["points"] = ditch_points(tmp_path, back.pop("n"))
    flow = hydrolark.solve(**back)["flow"].item()
    assert flow == pytest.approx(case["flow"], rel=1e-6)


def test_an_array_of_flows_gives_an_array_of_widths():
    case = design_case("base-width", TRAPEZOID, None)
    flows = np.array([[60.0, 120.0, 240.0], [300.0, 400.0, 500.0]])
    got = hydrolark.solve(**dict(case, flow=flows))
    assert got["base_width"].shape == flows.shape
    for index, flow in np.ndenumerate(flows):
        one = hydrolark.solve(**dict(case, flow=float(flow)))
        assert got["base_width"][index] == one["base_width"].item()
        assert got["area"][index] == one["area"].item()
    assert np.all(np.diff(got["base_width"].ravel()) > 0)


def test_the_depth_ratio_sets_the_pipes_depth():
    case = design_case("diameter", PIPE, None)
    ratios = np.array([50.0, 80.0, 100.0])
    got = hydrolark.solve(depth_ratio=ratios, **case)
    diameters_ft = got["diameter"] / 12
    assert got["depth"] == pytest.approx(ratios / 100 * diameters_ft, rel=1e-9)
    for ratio, diameter in zip(ratios, got["diameter"]):
        _, expected, _ = cli_design(dict(case, depth_ratio=float(ratio)))
        assert diameter == expected["solved"]["diameter"]["value"]


NO_ANSWER = [
    (dict(TRAPEZOID, flow=40.0, depth=3.36, slope=0.0016, n=0.025, left_slope=2.0,
          right_slope=2.0), "base-width", hydrolark.SolveError,
     "the side slopes alone carry 70.4 cfs at this depth"),
    (dict(PIPE, depth_ratio=150.0), "diameter", hydrolark.SolveError,
     "The depth ratio must be above 0 % and at most 100 %"),
    (dict(PIPE, depth_ratio=math.nan), "diameter", hydrolark.InputError,
     r"depth_ratio: must be a number \(percent\), got nan"),
]


@pytest.mark.parametrize("inputs,mode,error,reason", NO_ANSWER)
def test_a_design_without_an_answer_follows_errors(inputs, mode, error, reason):
    case = design_case(mode, inputs, None)
    with pytest.raises(error, match=reason):
        hydrolark.solve(**case)
    # Beside a case that solves, with errors='blank': NaN, its status and why.
    key = KEY[mode]
    good = hydrolark.solve(**dict(case, depth_ratio=80.0) if mode == "diameter"
                           else dict(case, flow=400.0))
    flows = np.array([case["flow"], good["flow"].item()])
    both = hydrolark.solve(errors="blank", **dict(case, flow=flows) if mode != "diameter"
                           else dict(case, depth_ratio=np.array([case["depth_ratio"], 80.0])))
    assert math.isnan(both[key][0]) and both[key][1] == good[key].item()
    assert both["status"][1] == hydrolark.SOLVED
    assert both["status"][0] == (hydrolark.UNSOLVED if error is hydrolark.SolveError
                                 else hydrolark.INVALID)
    assert reason.replace("\\", "").split(": ")[-1] in both["error"][0].replace("\\", "")
    assert both["error"][1] == ""
    assert all(math.isnan(both[r][0]) for r in ("area", "velocity", "froude"))


def test_the_solved_input_given_is_named():
    case = design_case("base-width", TRAPEZOID, None)
    with pytest.raises(hydrolark.InputError, match="base_width is what the calculation solves "
                                                   "for; leave it out or give solve_for='flow'"):
        hydrolark.solve(base_width=[8.0, 9.0], **case)
    with pytest.raises(hydrolark.InputError, match="depth is what the calculation solves for"):
        hydrolark.solve(**dict(design_case("diameter", PIPE, None), depth=1.0))


@pytest.mark.parametrize("inputs,mode,message", [
    (PIPE, "base-width", "solve_for base-width is not for a circular channel"),
    (TRAPEZOID, "slope", "depth_ratio is for solve_for diameter"),
])
def test_a_design_the_call_cannot_have(inputs, mode, message):
    case = design_case(mode, inputs, None)
    with pytest.raises(hydrolark.InputError, match=message):
        hydrolark.solve(depth_ratio=50.0, **case)


@pytest.mark.parametrize("spelling", ["base-width", "base_width"])
def test_a_mode_by_its_word_or_its_key(spelling):
    case = dict(design_case("base-width", TRAPEZOID, None), solve_for=spelling)
    assert hydrolark.solve(**case)["base_width"].item() > 0


def test_flow_and_depth_answers_carry_no_design_key():
    got = hydrolark.solve(**{k: v for k, v in TRAPEZOID.items() if k != "depth"})
    assert not set(KEY.values()) & set(got) and not set(KEY.values()) & set(got["units"])


def test_a_design_table_and_project(tmp_path):
    case = design_case("diameter", PIPE, None)
    table = hydrolark.table(depth_ratio=80.0, vary="flow", min=10, max=30, increment=10, **case)
    for flow, diameter in zip(table["flow"], table["diameter"]):
        one = hydrolark.solve(**dict(case, flow=float(flow), depth_ratio=80.0))
        assert diameter == one["diameter"].item()
    path = str(tmp_path / "pipe.hyk")
    hydrolark.write_project(path, depth_ratio=80.0, **case)
    project = hydrolark.read_project(path)
    assert project["solve_for"] == "diameter" and project["depth_ratio"] == 80.0
    from_file = hydrolark.solve(project=path)
    assert from_file["diameter"].item() == table["diameter"][1]
