"""Fixtures: a simulated rack opened through the installed package."""

from __future__ import annotations

import os
import subprocess
import sys
from collections.abc import Callable, Iterator
from pathlib import Path

import pytest

import vx40

PACKAGE_SOURCE = Path(__file__).resolve().parent.parent

# Every model, one card per family group; the slots the tests name.
EVERY_MODEL = ("ML11-16-24,ML11-8-24,ML12-16-24,ML12-8-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24;"
               "MR21-20,MR22-05,MR23,MR27,MR24-10,MR25-20,MR26,MQ31;"
               "MQ32,-,01:10:24")


@pytest.fixture
def simulated() -> Iterator[Callable[[str], tuple[vx40.Simulation, vx40.Rack]]]:
    """simulated(rack_text) installs the rack and opens it; both end with the test."""
    opened: list[tuple[vx40.Simulation, vx40.Rack]] = []

    def start(rack: str = "", faults=()) -> tuple[vx40.Simulation, vx40.Rack]:
        simulation = vx40.simulate(rack, faults)
        opened.append((simulation, vx40.open()))
        return opened[-1]

    yield start
    for simulation, rack in reversed(opened):
        rack.close()
        simulation.uninstall()


@pytest.fixture
def every_model(simulated) -> tuple[vx40.Simulation, vx40.Rack]:
    return simulated(EVERY_MODEL)


def run_python(code_or_path: str | Path, *arguments: str, env: dict[str, str] | None = None,
               timeout: float = 60) -> subprocess.CompletedProcess[str]:
    """Runs a Python program (source text, or a file) in a child interpreter."""
    command = [sys.executable]
    command += [str(code_or_path)] if isinstance(code_or_path, Path) else ["-c", code_or_path]
    return subprocess.run([*command, *arguments], capture_output=True, text=True, timeout=timeout,
                          env={**os.environ, **(env or {})})
