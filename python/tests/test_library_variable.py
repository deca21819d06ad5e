"""Which libraries the package loads: its own, or those VX40_LIBRARY names."""

import shutil

import vx40
from conftest import run_python

# What a child process reports: the paths the package chose and the
# libraries the process really mapped.
REPORT = """
import vx40
library, sim = vx40.library_paths()
with vx40.simulate("MQ31"):
    with vx40.open() as rack:
        model = rack.card(1).slot("A").model
maps = open("/proc/self/maps").read()
print(library, sim, model, sep="\\n")
print("mapped:", " ".join(sorted({line.split()[-1] for line in maps.splitlines()
                                  if "libvx40" in line})))
"""


def packaged_libraries():
    library, sim = vx40.library_paths()
    return library, sim


def test_the_package_uses_its_own_libraries_by_default():
    library, sim = packaged_libraries()
    assert library.parent.name == "_libs" and library.parent.parent.name == "vx40"
    result = run_python(REPORT, env={"VX40_LIBRARY": "", "VX40_SIM_LIBRARY": ""})
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:3] == [str(library), str(sim), "MQ31"]
    assert lines[3] == f"mapped: {library} {sim}"


def test_vx40_library_names_a_system_library_and_its_simulator_beside_it(tmp_path):
    library, sim = packaged_libraries()
    for path in (library, sim):
        shutil.copy(path, tmp_path / path.name)
    chosen = tmp_path / library.name
    result = run_python(REPORT, env={"VX40_LIBRARY": str(chosen), "VX40_SIM_LIBRARY": ""})
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:3] == [str(chosen), str(tmp_path / sim.name), "MQ31"]
    assert lines[3] == f"mapped: {chosen} {tmp_path / sim.name}"  # none from the package


def test_vx40_sim_library_names_the_simulator(tmp_path):
    library, sim = packaged_libraries()
    shutil.copy(library, tmp_path / library.name)
    other = tmp_path / "elsewhere"
    other.mkdir()
    shutil.copy(sim, other / "libvx40sim-custom.so")
    env = {"VX40_LIBRARY": str(tmp_path / library.name),
           "VX40_SIM_LIBRARY": str(other / "libvx40sim-custom.so")}
    result = run_python(REPORT, env=env)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[1] == str(other / "libvx40sim-custom.so")


def test_a_missing_library_is_a_clear_error(tmp_path):
    missing = tmp_path / "libvx40.so.1"
    result = run_python("import vx40\nprint(vx40.Slot.__doc__ is not None)\nvx40.open()",
                        env={"VX40_LIBRARY": str(missing)})
    assert result.returncode == 1
    assert result.stdout.strip() == "True"  # importing needs no library
    assert "vx40.LibraryNotFoundError" in result.stderr or "LibraryNotFoundError" in result.stderr
    assert f"cannot load {missing}" in result.stderr and "check VX40_LIBRARY" in result.stderr


def test_a_library_that_is_not_libvx40_is_refused():
    result = run_python("import vx40\nvx40.open()", env={"VX40_LIBRARY": "libc.so.6"})
    assert result.returncode == 1
    assert "libc.so.6 has no export VX40_OpenDevices" in result.stderr


def test_a_bare_name_is_found_by_the_dynamic_loader(tmp_path):
    library, sim = packaged_libraries()
    for path in (library, sim):
        shutil.copy(path, tmp_path / path.name)
    env = {"VX40_LIBRARY": "libvx40.so.1", "VX40_SIM_LIBRARY": "",
           "LD_LIBRARY_PATH": str(tmp_path)}
    result = run_python(REPORT, env=env)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:3] == ["libvx40.so.1", "libvx40sim.so.1", "MQ31"]
    assert lines[3] == f"mapped: {tmp_path / library.name} {tmp_path / sim.name}"
