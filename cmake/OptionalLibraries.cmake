# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries of the optional input kinds. Each is AUTO (built when found, and configure says
# which), ON (a configure error when missing, naming the Debian package) or OFF. Sets
# SERIX_HAVE_ORCUS with SERIX_ORCUS_VERSION (0.17) and SERIX_ORCUS_RELEASE (0.17.2), and SERIX_HAVE_READSTAT.

function(serix_tristate_option name doc)
  set(${name} AUTO CACHE STRING "${doc} (AUTO, ON or OFF)")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${name}}" value)
  # Older caches and scripts gave the options as booleans.
  if(value MATCHES "^(1|TRUE|YES|Y)$")
    set(value ON)
  elseif(value MATCHES "^(0|FALSE|NO|N)$")
    set(value OFF)
  endif()
  if(NOT value MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "${name} is \"${${name}}\": give AUTO, ON or OFF")
  endif()
  set(${name}_MODE ${value} PARENT_SCOPE)
endfunction()

serix_tristate_option(SERIX_WITH_ORCUS "Read .xlsx and .ods workbooks with liborcus")
serix_tristate_option(SERIX_WITH_READSTAT "Read SPSS and SAS files with libreadstat")

find_package(PkgConfig QUIET)

# liborcus names its pkg-config modules after its minor version (liborcus-0.17). The adapter
# (src/input/sheet_adapter_orcus.cpp) is written against these versions; the newest one
# installed is taken.
set(SERIX_ORCUS_SUPPORTED_VERSIONS 0.17)
set(SERIX_HAVE_ORCUS OFF)
set(SERIX_ORCUS_VERSION "")
set(serix_orcus_unsupported "")
if(NOT SERIX_WITH_ORCUS_MODE STREQUAL "OFF" AND PkgConfig_FOUND)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --list-all OUTPUT_VARIABLE serix_pc_modules
                  ERROR_QUIET RESULT_VARIABLE serix_pc_result)
  set(serix_orcus_installed "")
  if(serix_pc_result EQUAL 0)
    string(REGEX MATCHALL "(^|\n)liborcus-0\\.1[0-9]+" serix_orcus_modules "${serix_pc_modules}")
    foreach(module IN LISTS serix_orcus_modules)
      string(REGEX REPLACE "^\n?liborcus-" "" version "${module}")
      list(APPEND serix_orcus_installed ${version})
    endforeach()
  endif()
  list(SORT serix_orcus_installed COMPARE NATURAL ORDER DESCENDING)
  foreach(version IN LISTS serix_orcus_installed)
    if(NOT version IN_LIST SERIX_ORCUS_SUPPORTED_VERSIONS)
      list(APPEND serix_orcus_unsupported ${version})
      continue()
    endif()
    pkg_check_modules(ORCUS QUIET liborcus-${version} liborcus-spreadsheet-model-${version})
    if(ORCUS_FOUND)
      set(SERIX_HAVE_ORCUS ON)
      set(SERIX_ORCUS_VERSION ${version})
      set(SERIX_ORCUS_RELEASE "${ORCUS_liborcus-${version}_VERSION}")
      break()
    endif()
  endforeach()
endif()
if(SERIX_WITH_ORCUS_MODE STREQUAL "ON" AND NOT SERIX_HAVE_ORCUS)
  set(serix_orcus_why "")
  if(NOT PkgConfig_FOUND)
    set(serix_orcus_why " (pkg-config, Debian package pkg-config, is missing too)")
  elseif(serix_orcus_unsupported)
    list(JOIN serix_orcus_unsupported ", " serix_orcus_why)
    list(JOIN SERIX_ORCUS_SUPPORTED_VERSIONS ", " serix_orcus_supported)
    set(serix_orcus_why " (liborcus ${serix_orcus_why} is installed; the adapter is written for ${serix_orcus_supported})")
  endif()
  message(FATAL_ERROR "SERIX_WITH_ORCUS=ON but liborcus with its spreadsheet model was not found"
                      "${serix_orcus_why}: install the Debian packages liborcus-dev and libixion-dev, "
                      "or configure with -DSERIX_WITH_ORCUS=AUTO or OFF")
endif()

set(SERIX_HAVE_READSTAT OFF)
if(NOT SERIX_WITH_READSTAT_MODE STREQUAL "OFF")
  find_path(READSTAT_INCLUDE_DIR readstat.h)
  find_library(READSTAT_LIBRARY readstat)
  if(READSTAT_INCLUDE_DIR AND READSTAT_LIBRARY)
    set(SERIX_HAVE_READSTAT ON)
  endif()
endif()
if(SERIX_WITH_READSTAT_MODE STREQUAL "ON" AND NOT SERIX_HAVE_READSTAT)
  message(FATAL_ERROR "SERIX_WITH_READSTAT=ON but libreadstat (readstat.h and the library) was not found: "
                      "install the Debian package libreadstat-dev, or configure with "
                      "-DSERIX_WITH_READSTAT=AUTO or OFF")
endif()
