# SPDX-License-Identifier: GPL-3.0-or-later
# The version is set once, in project() of CMakeLists.txt. Every other file that states it must
# agree, so that a release never ships two versions: the Debian changelog's top entry, the
# AppStream release, the R package and the Python package.
function(serix_check_version file regex what)
  file(READ ${PROJECT_SOURCE_DIR}/${file} text)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${file} does not state version ${PROJECT_VERSION} (${what}): the version is "
                        "${PROJECT_VERSION} in CMakeLists.txt; change both together")
  endif()
endfunction()

string(REPLACE "." "[.]" serix_version_regex "${PROJECT_VERSION}")
serix_check_version(packaging/changelog "^serix \\(${serix_version_regex}\\) "
                    "its first line, serix (VERSION) ...: add an entry at its top")
serix_check_version(packaging/org.serix.Serix.metainfo.xml "<release version=\"${serix_version_regex}\""
                    "a <release> entry, with its date")
serix_check_version(r/DESCRIPTION "(^|\n)Version: ${serix_version_regex}(\n|$)" "its Version: field")
serix_check_version(python/serix/__init__.py "(^|\n)__version__ = \"${serix_version_regex}\"(\n|$)"
                    "its __version__")
# The Python package's metadata, where it states a version of its own rather than taking the
# module's (dynamic).
foreach(pyproject pyproject.toml python/pyproject.toml)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${pyproject})
    file(READ ${PROJECT_SOURCE_DIR}/${pyproject} serix_pyproject)
    if(serix_pyproject MATCHES "(^|\n)version = \"")
      serix_check_version(${pyproject} "(^|\n)version = \"${serix_version_regex}\"" "its version")
    endif()
  endif()
endforeach()
