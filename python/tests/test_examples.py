"""The examples run against the simulated card."""

import csv
import io

import pytest

from conftest import PACKAGE_SOURCE, run_python

EXAMPLES = PACKAGE_SOURCE / "examples"


def run_example(name, *arguments):
    result = run_python(EXAMPLES / name, *arguments, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stderr == ""
    return result.stdout


def test_every_example_is_tested():
    assert sorted(path.name for path in EXAMPLES.glob("*.py")) == sorted(
        ["list_rack.py", "log_analog_csv.py", "toggle_outputs.py", "count_mq31.py"])


def test_list_rack():
    lines = run_example("list_rack.py", "--simulate=ML11-16-24,MR21-20;MQ31").splitlines()
    assert lines[0] == "card 1" and lines[9] == "card 2"
    assert lines[1].split()[:3] == ["A", "ML11-16-24", "digital-in"]
    assert "16 entrées digitales optoisolées" in lines[1]
    assert lines[10].split()[:3] == ["A", "MQ31", "counter"]
    assert len(run_example("list_rack.py", "--simulate").splitlines()) == 18  # the demo rack


def test_log_analog_csv():
    rows = list(csv.reader(io.StringIO(run_example("log_analog_csv.py", "--simulate",
                                                   "--period-ms", "10", "--count", "5"))))
    assert rows[0] == ["seconds"] + [f"E{k} (V)" for k in range(1, 9)]
    assert len(rows) == 6
    seconds = [float(row[0]) for row in rows[1:]]
    assert seconds == sorted(seconds)
    assert all(-10 <= float(value) <= 10 for row in rows[1:] for value in row[1:])


def test_toggle_outputs():
    lines = run_example("toggle_outputs.py", "--simulate=ML15-8-24", "--step-ms", "1").splitlines()
    assert lines == ["card 1 slot A: ML15-8-24, 8 outputs"] + [f"S {k} on" for k in range(1, 9)]


@pytest.mark.parametrize("rack", ["", "ML11-16-24;-,MQ31"])
def test_count_mq31(rack):
    lines = run_example("count_mq31.py", f"--simulate={rack}", "--preset", "1000",
                        "--seconds", "0.6").splitlines()
    assert lines[0].endswith("preset 1000")
    values = [int(line.split()[1]) for line in lines[1:]]
    assert len(values) >= 2 and values == sorted(values) and values[0] >= 1000  # counts up


def python_blocks(readme):
    text = readme.read_text(encoding="utf-8")
    return [block.split("```", 1)[0] for block in text.split("```python\n")[1:]]


@pytest.mark.parametrize("readme", [PACKAGE_SOURCE / "README.md",
                                    PACKAGE_SOURCE.parent / "README.md"])
def test_the_readme_examples_run(readme):
    if not readme.exists():
        pytest.skip(f"{readme} is not here (an sdist)")
    blocks = [block for block in python_blocks(readme) if "vx40.simulate" in block]
    assert blocks
    for block in blocks:
        result = run_python(block)
        assert result.returncode == 0, result.stderr
        assert "ML11-16-24 16 entrées digitales optoisolées digital-in" in result.stdout
