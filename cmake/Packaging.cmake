# cpack -G DEB: serix_VERSION_ARCH.deb with the programs, the desktop files and the core library
# for programs that link it. One package rather than a serix/serix-dev pair: install rules that
# other parts of the build add without a component then land in it rather than in a package of
# their own.
set(SERIX_PACKAGE_MAINTAINER "Serix developers <maintainers@users.noreply.c-seed-9f57bf0e.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME serix)
set(CPACK_PACKAGE_VENDOR "Serix developers")
set(CPACK_PACKAGE_CONTACT "${SERIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate the latent series shared by survey items")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SERIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The control file's long description; CPack puts the summary line before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Serix reads survey marginals, one record per reading of an item (its name,
date, value and number of cases), compares each item only with itself across
the periods in which it was read, and from these ratios estimates one or two
latent series that the items share.

The package holds the window serix, the command-line program serix-batch
that makes the same runs, and the static core library with its headers and
CMake package files (find_package(serix), target serix::core).]=])

# Debian's documentation files: the copyright notice and the changelog (a native package's
# changelog.gz), gzipped without a time stamp. Each version gets a changelog entry.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog serix_changelog_top LIMIT_COUNT 1)
if(NOT serix_changelog_top MATCHES "^serix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${serix_changelog_top}\": add an entry for version "
                      "${PROJECT_VERSION} at its top")
endif()
set(serix_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/serix)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${serix_doc_dir})
set(serix_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${serix_changelog_gz}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${serix_changelog_gz}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
add_custom_target(serix_changelog ALL DEPENDS ${serix_changelog_gz})
install(FILES ${serix_changelog_gz} DESTINATION ${serix_doc_dir})

include(CPack)
