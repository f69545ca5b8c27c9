# SPDX-License-Identifier: GPL-3.0-or-later
# cpack -G DEB: one Debian package per install component (see Install.cmake):
#   serix_VERSION_ARCH.deb         the window, serix-batch, desktop files, manual pages, completion,
#                                  the README and the examples;
#   libserix-dev_VERSION_ARCH.deb  the headers, the static core and its CMake package;
#   python3-serix_VERSION_ARCH.deb the Python module.
# cpack --config CPackSourceConfig.cmake: serix-VERSION.tar.xz, the source tree for a release.
set(SERIX_PACKAGE_MAINTAINER "Serix developers <maintainers@users.noreply.c-seed-9f57bf0e.example>"
    CACHE STRING "Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME serix)
set(CPACK_PACKAGE_VENDOR "Serix developers")
set(CPACK_PACKAGE_CONTACT "${SERIX_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# CPACK_PACKAGING_INSTALL_PREFIX is left to each generator: the DEB generator's own is /usr, while
# a value set here would also put every entry of the source archive under usr/.

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SERIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each component's package; every package carries the copyright notice and the changelog.
set(serix_components serix dev)
set(CPACK_DEBIAN_SERIX_PACKAGE_NAME serix)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libserix-dev)
if(TARGET serix_python)
  list(APPEND serix_components python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-serix)
endif()
set(CPACK_COMPONENTS_ALL ${serix_components})
# CPack leaves out any other component without a word: a rule that names one is a mistake.
get_cmake_property(serix_install_components COMPONENTS)
foreach(component IN LISTS serix_install_components)
  if(NOT component IN_LIST serix_components)
    message(FATAL_ERROR "an install rule names the component \"${component}\", which no Debian package ships: "
                        "use one of ${serix_components} (cmake/Install.cmake)")
  endif()
endforeach()

# The control files' descriptions: the first line is the summary, CPack indents the rest.
set(serix_about [=[Serix reads survey marginals, one record per reading of an item (its name,
date, value and number of cases), compares each item only with itself across
the periods in which it was read, and from these ratios estimates one or two
latent series that the items share.]=])

set(CPACK_DEBIAN_SERIX_PACKAGE_SECTION science)
set(CPACK_DEBIAN_SERIX_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_SERIX_DESCRIPTION "estimate the latent series shared by survey items
${serix_about}

This package holds the window serix and the command-line program serix-batch
that makes the same runs, with their manual pages, the README and an example.")

# The core is static: a program that links it links every library the core links, so the
# package depends on their development packages (those the installed CMake config names).
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(serix_dev_depends zlib1g-dev)
if(SERIX_HAVE_ORCUS)
  list(APPEND serix_dev_depends liborcus-dev libixion-dev)
endif()
if(SERIX_HAVE_READSTAT)
  list(APPEND serix_dev_depends libreadstat-dev)
endif()
list(JOIN serix_dev_depends ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_DEV_DESCRIPTION "estimate the latent series shared by survey items - development files
${serix_about}

This package holds the static core library that serix and serix-batch are
built on, its headers and its CMake package files: find_package(serix) gives
the target serix::core.")

if(TARGET serix_python)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The native part is built for one interpreter's ABI.
  math(EXPR serix_python_next "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${serix_python_next}), python3-pandas")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "estimate the latent series shared by survey items - Python 3 module
${serix_about}

This package holds the Python 3 module serix: serix.analyze() makes the runs of
serix-batch and returns their numbers as pandas data frames.")
endif()

# Debian's documentation files in each package: the copyright notice and the changelog (a native
# package's changelog.gz), gzipped without a time stamp.
set(serix_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${serix_changelog_gz}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${serix_changelog_gz}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
add_custom_target(serix_changelog ALL DEPENDS ${serix_changelog_gz})
foreach(component IN LISTS serix_components)
  string(TOUPPER ${component} upper)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright ${serix_changelog_gz}
          DESTINATION ${doc_dir} COMPONENT ${component})
endforeach()

# What a user of the programs reads: the example data (which the manual pages' examples run on)
# and, made in packaging/, the README as HTML.
set(SERIX_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/serix)
install(FILES examples/approval.txt examples/make_example.py examples/topics_parallel.py
        DESTINATION ${SERIX_DOC_DESTINATION}/examples COMPONENT serix)

# The source release: one .tar.xz whose top folder is serix-VERSION/, without build folders,
# CI files, the repository's files or what a run or a build leaves in the tree (what the
# .gitignore files name).
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME serix-${PROJECT_VERSION})
# The patterns are regular expressions on full paths, written without backslashes (which CPack
# would have to carry through its generated config): a character class stands for a literal.
string(REGEX REPLACE "([.+*?()$|])" "[\\1]" serix_source_regex "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${serix_source_regex}/(build[^/]*|[.]ci|[.]git[^/]*)(/|$)"
    "^${serix_source_regex}/examples/[^/]*[.](log|Prn)$"
    "^${serix_source_regex}/r/(src/core|src/Makevars|inst)(/|$)"
    "/__pycache__/" "[.]Rcheck/" "[.](o|so|pyc)$" "~$")

include(CPack)
