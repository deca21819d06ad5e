"""The package's build backend (PEP 517, and PEP 660 for editable installs),
in pure Python.

It builds ``libvx40`` and ``libvx40sim`` with the project's own CMake build,
puts them in ``vx40/_libs`` beside the Python sources and writes the wheel
(zip, METADATA, WHEEL, RECORD) itself, so that a build needs nothing beyond
CMake, a C++ compiler and the standard library: no package from PyPI.

The C sources are those of the repository around ``python/``; an sdist
carries them in its ``native/`` folder. The wheel holds native libraries, so
it is tagged ``py3-none-<platform>``. Environment:

- ``VX40_PYTHON_BUILD_DIR``: the CMake build folder (kept, so that builds
  after the first are incremental); a temporary folder by default.
- ``CMAKE_BUILD_PARALLEL_LEVEL``: parallel build jobs (4 by default).
"""

from __future__ import annotations

import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import tomllib
import zipfile
from pathlib import Path

PACKAGE_DIR = Path(__file__).resolve().parent.parent
NAME = "vx40"

# What an sdist carries of the repository: enough for the two libraries.
NATIVE_ENTRIES = ("CMakeLists.txt", "cmake", "lib", "sim")
SDIST_ENTRIES = ("pyproject.toml", "README.md", "_build", "src", "examples", "tests", "bench")


def _project() -> dict:
    with open(PACKAGE_DIR / "pyproject.toml", "rb") as file:
        return tomllib.load(file)


def _native_root() -> Path:
    """The folder holding the project's top CMakeLists.txt."""
    for root in (PACKAGE_DIR / "native", PACKAGE_DIR.parent):
        if (root / "CMakeLists.txt").is_file() and (root / "lib" / "include" / "vx40.h").is_file():
            return root
    raise RuntimeError(
        f"vx40: the C sources are not found beside {PACKAGE_DIR} "
        "(build from the repository or from an sdist)"
    )


def _version() -> str:
    text = (_native_root() / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*VX40\s+VERSION\s+([0-9][0-9.]*)", text)
    if not found:
        raise RuntimeError("vx40: no project version in CMakeLists.txt")
    return found.group(1)


def _platform_tag() -> str:
    return re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())


def _wheel_name(version: str) -> str:
    return f"{NAME}-{version}-py3-none-{_platform_tag()}.whl"


def _dist_info(version: str) -> str:
    return f"{NAME}-{version}.dist-info"


def _metadata(version: str) -> str:
    project = _project()["project"]
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {NAME}",
        f"Version: {version}",
        f"Summary: {project['description']}",
        f"Requires-Python: {project['requires-python']}",
    ]
    lines += [f"Classifier: {classifier}" for classifier in project.get("classifiers", [])]
    readme = PACKAGE_DIR / project.get("readme", "README.md")
    body = readme.read_text(encoding="utf-8") if readme.is_file() else ""
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + body


def _wheel_file() -> str:
    return (
        "Wheel-Version: 1.0\n"
        "Generator: vx40_backend\n"
        "Root-Is-Purelib: false\n"
        f"Tag: py3-none-{_platform_tag()}\n"
    )


def _run(command: list[str]) -> None:
    print("vx40_backend:", " ".join(command), file=sys.stderr, flush=True)
    subprocess.run(command, check=True)


def _shared_library_name(target: str, version: str) -> str:
    """The name under which the other library and the loader look for it."""
    if sys.platform.startswith("linux"):
        return f"lib{target}.so.{version.split('.')[0]}"
    raise RuntimeError(f"vx40: building the package on {sys.platform} is not supported")


def _build_libraries(build_dir: Path, version: str) -> list[Path]:
    """Builds the libraries; returns their files, named as the loader knows them."""
    cmake = shutil.which("cmake")
    if not cmake:
        raise RuntimeError("vx40: cmake is not found (scripts/install-deps installs it)")
    settings = _project()["tool"]["vx40"]
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    _run(
        [cmake, "-S", str(_native_root()), "-B", str(build_dir), *generator,
         *settings["cmake-options"],
         # The simulator finds the library beside itself, wherever the package lies.
         "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON", "-DCMAKE_INSTALL_RPATH=$ORIGIN"]
    )
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    targets = [item for target in settings["targets"] for item in ("--target", target)]
    _run([cmake, "--build", str(build_dir), *targets, "--parallel", jobs])
    built = []
    for target in settings["targets"]:
        name = _shared_library_name(target, version)
        found = sorted(build_dir.rglob(name))
        if not found:
            raise RuntimeError(f"vx40: the build made no {name} in {build_dir}")
        built.append(found[0])
    return built


def _record_line(path: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


class _WheelWriter:
    def __init__(self, path: Path, dist_info: str) -> None:
        self._zip = zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED)
        self._records: list[str] = []
        self._dist_info = dist_info

    def add(self, name: str, data: bytes, executable: bool = False) -> None:
        info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = (0o100755 if executable else 0o100644) << 16
        self._zip.writestr(info, data)
        self._records.append(_record_line(name, data))

    def close(self) -> None:
        record = f"{self._dist_info}/RECORD"
        text = "\n".join([*self._records, f"{record},,"]) + "\n"
        info = zipfile.ZipInfo(record, date_time=(2020, 1, 1, 0, 0, 0))
        info.external_attr = 0o100644 << 16
        self._zip.writestr(info, text)
        self._zip.close()


def _python_sources() -> list[tuple[str, Path]]:
    source = PACKAGE_DIR / "src" / NAME
    files = []
    for path in sorted(source.rglob("*")):
        if path.is_file() and "__pycache__" not in path.parts and path.suffix in (".py", ".typed"):
            files.append((f"{NAME}/{path.relative_to(source).as_posix()}", path))
    return files


# PEP 517 hooks.

def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    version = _version()
    target = Path(metadata_directory) / _dist_info(version)
    target.mkdir(parents=True, exist_ok=True)
    (target / "METADATA").write_text(_metadata(version), encoding="utf-8")
    (target / "WHEEL").write_text(_wheel_file(), encoding="utf-8")
    return target.name


def _write_wheel(wheel_directory: str, version: str, files: list[tuple[str, bytes, bool]]) -> str:
    dist_info = _dist_info(version)
    wheel_path = Path(wheel_directory) / _wheel_name(version)
    wheel = _WheelWriter(wheel_path, dist_info)
    for name, data, executable in files:
        wheel.add(name, data, executable)
    wheel.add(f"{dist_info}/METADATA", _metadata(version).encode())
    wheel.add(f"{dist_info}/WHEEL", _wheel_file().encode())
    wheel.add(f"{dist_info}/top_level.txt", f"{NAME}\n".encode())
    wheel.close()
    return wheel_path.name


def _libraries(version: str) -> list[tuple[str, bytes]]:
    """The built libraries' names and contents."""
    chosen = os.environ.get("VX40_PYTHON_BUILD_DIR")
    temporary = None if chosen else tempfile.mkdtemp(prefix="vx40-build-")
    build_dir = Path(chosen or temporary).resolve()
    try:
        return [(path.name, path.read_bytes()) for path in _build_libraries(build_dir, version)]
    finally:
        if temporary:
            shutil.rmtree(temporary, ignore_errors=True)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    files = [(name, path.read_bytes(), False) for name, path in _python_sources()]
    files += [(f"{NAME}/_libs/{name}", data, True) for name, data in _libraries(version)]
    return _write_wheel(wheel_directory, version, files)


# Editable installs (PEP 660): the sources stay where they are, found through
# a .pth file; the libraries are built into src/vx40/_libs (ignored by git).

def get_requires_for_build_editable(config_settings=None):
    return []


def prepare_metadata_for_build_editable(metadata_directory, config_settings=None):
    return prepare_metadata_for_build_wheel(metadata_directory, config_settings)


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    libs = PACKAGE_DIR / "src" / NAME / "_libs"
    libs.mkdir(exist_ok=True)
    for name, data in _libraries(version):
        (libs / name).write_bytes(data)
        (libs / name).chmod(0o755)
    pth = f"{(PACKAGE_DIR / 'src').as_posix()}\n".encode()
    return _write_wheel(wheel_directory, version, [(f"_{NAME}_editable.pth", pth, False)])


def build_sdist(sdist_directory, config_settings=None):
    version = _version()
    base = f"{NAME}-{version}"
    path = Path(sdist_directory) / f"{base}.tar.gz"
    native = _native_root()

    def skip_built_files(info: tarfile.TarInfo):
        parts = info.name.split("/")
        return None if "__pycache__" in parts or "_libs" in parts else info

    with tarfile.open(path, "w:gz", format=tarfile.PAX_FORMAT) as archive:
        for entry in SDIST_ENTRIES:
            if (PACKAGE_DIR / entry).exists():
                archive.add(PACKAGE_DIR / entry, f"{base}/{entry}", filter=skip_built_files)
        for entry in NATIVE_ENTRIES:
            archive.add(native / entry, f"{base}/native/{entry}", filter=skip_built_files)
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata(version).encode()
        info.size = len(data)
        info.mode = 0o644
        archive.addfile(info, io.BytesIO(data))
    return path.name
