# SPDX-License-Identifier: GPL-3.0-or-later
"""The native part serix._core, built by the project's CMake build and put into the package.

SERIX_CMAKE_BUILD_DIR names a configured build folder to reuse (CI reuses its release build), a
relative one under the project's root; without it the module is built in build/python-package.
"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

PROJECT = Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = (PROJECT / os.environ.get("SERIX_CMAKE_BUILD_DIR", "build/python-package")).resolve()
        if not (build / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(PROJECT), "-B", str(build), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                            "-DSERIX_PYTHON_REQUIRED=ON", "-DSERIX_BUILD_TESTS=OFF", "-DSERIX_BUILD_BENCH=OFF",
                            "-DSERIX_BUILD_UI=OFF", f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("SERIX_JOBS", str(os.cpu_count() or 2))
        subprocess.run(["cmake", "--build", str(build), "--target", "serix_python", "-j", jobs], check=True)
        built = sorted((build / "python" / "serix").glob("_core*.so"))
        if not built:
            raise RuntimeError(f"the CMake build in {build} made no serix/_core module")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(ext_modules=[Extension("serix._core", sources=[])], cmdclass={"build_ext": CMakeBuild})
