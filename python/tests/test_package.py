"""The installed package: its files as its RECORD lists them, its reference
in docstrings, its sdist."""

import base64
import hashlib
import importlib.util
import inspect
import pydoc
import sys
import tarfile
from importlib import metadata

import pytest

import vx40
from conftest import PACKAGE_SOURCE


def test_installed_files_match_their_record():
    files = metadata.files("vx40")
    libraries = [f for f in files if f.name.startswith("libvx40")]
    assert sorted(f.name for f in libraries) == ["libvx40.so.1", "libvx40sim.so.1"]
    assert any(f.name == "py.typed" for f in files)
    for file in files:
        if file.hash is None:
            continue
        data = file.locate().read_bytes()
        digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
        assert (file.hash.mode, file.hash.value, file.size) == ("sha256", digest, len(data)), file
    wheel = metadata.distribution("vx40").read_text("WHEEL")
    assert "Root-Is-Purelib: false" in wheel and "Tag: py3-none-linux_" in wheel


def public_callables():
    for name in vx40.__all__:
        item = getattr(vx40, name)
        if inspect.isclass(item) or inspect.isfunction(item):
            yield name, item
            if inspect.isclass(item):
                for member, value in vars(item).items():
                    if not member.startswith("_") and (callable(value) or isinstance(value, property)):
                        yield f"{name}.{member}", value


@pytest.mark.parametrize("name,item", list(public_callables()))
def test_every_public_name_has_a_docstring(name, item):
    assert inspect.getdoc(item), f"{name} has no docstring"


def test_help_renders_the_reference():
    text = pydoc.render_doc(vx40, renderer=pydoc.plaintext)
    for words in ("vx40.simulate", "card.frame()", "VX40_LIBRARY", "UnsupportedError"):
        assert words in text


def test_the_package_is_pure_python_over_ctypes():
    root = importlib.util.find_spec("vx40").submodule_search_locations[0]
    suffixes = {path.suffix for path in __import__("pathlib").Path(root).rglob("*")
                if path.is_file() and "__pycache__" not in path.parts}
    assert suffixes <= {".py", ".typed", ".1"}  # the two libraries: libvx40*.so.1


def test_the_sdist_carries_the_c_sources(tmp_path):
    sys.path.insert(0, str(PACKAGE_SOURCE / "_build"))
    try:
        import vx40_backend
    finally:
        sys.path.pop(0)
    name = vx40_backend.build_sdist(str(tmp_path))
    with tarfile.open(tmp_path / name) as archive:
        names = set(archive.getnames())
    base = name.removesuffix(".tar.gz")
    for entry in ("pyproject.toml", "PKG-INFO", "_build/vx40_backend.py", "src/vx40/__init__.py",
                  "native/CMakeLists.txt", "native/lib/include/vx40.h",
                  "native/sim/include/vx40_sim.h", "native/cmake/Warnings.cmake"):
        assert f"{base}/{entry}" in names
    assert not any("__pycache__" in entry or "_libs" in entry for entry in names)
