# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install: the two programs, the core library with its headers and CMake package files for
# programs that link it, the Python module, the documentation and the desktop files made in
# packaging/. Each file belongs to the component of the Debian package that ships it: serix (the
# programs and what a desktop user reads), dev (libserix-dev) and python (python3-serix). A rule
# that names no component lands in serix (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME, set in
# CMakeLists.txt).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed directories are 0755 whatever the umask of the one who installs or packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# cmake --install --strip (and so CPack) strips symbols only; Debian also drops the compiler
# idents (.comment) and notes that the start files bring in, and strips archives of their
# debugging sections while keeping their symbols.
function(serix_strip_installed component file)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" ${ARGN} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
endfunction()

# Installs a program in bin/; every executable that users run goes through here.
function(serix_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT serix)
  serix_strip_installed(serix ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>
                        --remove-section=.comment --remove-section=.note)
endfunction()

serix_install_program(serix-batch)
if(SERIX_HAVE_UI)
  serix_install_program(serix)
endif()

# The core stays a static library: its C++ interface has no stable ABI to give a shared library a
# soname for. It is compiled position-independent so that the Python and R modules, which are
# shared objects, can link it.
set_target_properties(serix_core PROPERTIES EXPORT_NAME core POSITION_INDEPENDENT_CODE ON)
# A program that links the core compiles its headers' inline float code under the same rules.
target_compile_features(serix_core PUBLIC cxx_std_20)
target_compile_options(serix_core INTERFACE $<INSTALL_INTERFACE:-ffp-contract=off>)
add_library(serix::core ALIAS serix_core)

# The headers keep the layout of src/, since they include one another as "platform/dates.h":
# include/serix/ is the directory a program puts on its include path.
set(SERIX_INCLUDE_DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/serix)
# The build's own include folders (src/) hold for the build tree only: installed, the one folder
# is include/serix/. Folders outside the project (a library's headers) are kept as they are.
get_target_property(serix_build_includes serix_core INTERFACE_INCLUDE_DIRECTORIES)
set(serix_interface_includes "$<INSTALL_INTERFACE:${SERIX_INCLUDE_DESTINATION}>")
foreach(dir ${serix_build_includes})
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" NORMALIZE in_source)
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${dir}" NORMALIZE in_build)
  if(in_source OR in_build)
    list(APPEND serix_interface_includes "$<BUILD_INTERFACE:${dir}>")
  else()
    list(APPEND serix_interface_includes "${dir}")
  endif()
endforeach()
set_property(TARGET serix_core PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${serix_interface_includes})
set(serix_header_dirs)
foreach(source ${SERIX_CORE_SOURCES})
  file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR}/src ${source})
  get_filename_component(dir ${relative} DIRECTORY)
  list(APPEND serix_header_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES serix_header_dirs)
# The JSON writer's document type is the one header that needs nlohmann-json; only the core's own
# sources include it, so it is not installed.
foreach(dir ${serix_header_dirs})
  install(DIRECTORY src/${dir}/ DESTINATION ${SERIX_INCLUDE_DESTINATION}/${dir} COMPONENT dev
          FILES_MATCHING PATTERN "*.h" PATTERN "json_document.h" EXCLUDE)
endforeach()

set(SERIX_CMAKE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/serix)
install(TARGETS serix_core EXPORT serixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
serix_strip_installed(dev ${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:serix_core>
                      --strip-debug --remove-section=.comment --enable-deterministic-archives)
install(EXPORT serixTargets NAMESPACE serix:: DESTINATION ${SERIX_CMAKE_DESTINATION} COMPONENT dev)
# A static core passes on every library it links, so each package whose target it names (NAME::...)
# is found again by the config file; plain library paths need nothing.
set(SERIX_FIND_DEPENDENCIES "")
set(serix_dependency_packages)
get_target_property(serix_core_links serix_core LINK_LIBRARIES)
foreach(link IN LISTS serix_core_links)
  if(link MATCHES "^([A-Za-z0-9_]+)::" AND NOT CMAKE_MATCH_1 STREQUAL "serix")
    list(APPEND serix_dependency_packages ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES serix_dependency_packages)
foreach(package IN LISTS serix_dependency_packages)
  string(APPEND SERIX_FIND_DEPENDENCIES "find_dependency(${package})\n")
endforeach()
configure_package_config_file(cmake/serixConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/serixConfig.cmake
                              INSTALL_DESTINATION ${SERIX_CMAKE_DESTINATION})
# Before 1.0 a minor release may change the library's interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/serixConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/serixConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/serixConfigVersion.cmake
        DESTINATION ${SERIX_CMAKE_DESTINATION} COMPONENT dev)

# The Python module in Debian's folder of modules for every Python 3 (the native part is built for
# the one interpreter found, which the package depends on).
if(TARGET serix_python)
  set(SERIX_PYTHON_DESTINATION lib/python3/dist-packages/serix)
  install(TARGETS serix_python LIBRARY DESTINATION ${SERIX_PYTHON_DESTINATION} COMPONENT python)
  serix_strip_installed(python ${SERIX_PYTHON_DESTINATION}/$<TARGET_FILE_NAME:serix_python>
                        --remove-section=.comment --remove-section=.note)
  install(DIRECTORY python/serix/ DESTINATION ${SERIX_PYTHON_DESTINATION} COMPONENT python
          FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed" PATTERN "__pycache__" EXCLUDE)
  # The distribution's metadata beside it, as Debian's Python packages have it, so that
  # importlib.metadata (and pip list) name its version and license.
  set(serix_dist_info ${CMAKE_CURRENT_BINARY_DIR}/python/serix-${PROJECT_VERSION}.dist-info)
  configure_file(packaging/python-METADATA.in ${serix_dist_info}/METADATA @ONLY)
  install(FILES ${serix_dist_info}/METADATA DESTINATION lib/python3/dist-packages/serix-${PROJECT_VERSION}.dist-info
          COMPONENT python)
endif()

# The fuzzing build makes no installable programs; every other build makes the manual pages and icons.
if(SERIX_BUILD_FUZZ)
  set(SERIX_PACKAGING_FILES_DEFAULT OFF)
else()
  set(SERIX_PACKAGING_FILES_DEFAULT ON)
endif()
add_subdirectory(packaging)
