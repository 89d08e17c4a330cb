# The Debian package: `cpack -G DEB` in a build folder gives
# lotrix_<version>_<arch>.deb. The libraries it needs come from
# dpkg-shlibdeps; the binaries in it are stripped.
include(GNUInstallDirs)

set(LOTRIX_MAINTAINER "the Lotrix Monitor authors <maintainers@lotrix.example.org>" CACHE STRING
    "Maintainer of the Debian package, name and e-mail address")

# Debian keeps the licence of a package in /usr/share/doc/<package>/copyright
# and, for a package of its own making, the changes in changelog.gz there.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/lotrix)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${docdir} RENAME copyright)
execute_process(COMMAND date -u -R -d ${LOTRIX_RELEASE_DATE}
                OUTPUT_VARIABLE LOTRIX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog @ONLY)
add_custom_command(
  OUTPUT changelog.gz
  COMMAND gzip -9 -n -c changelog > changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(lotrix_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lotrix)
set(CPACK_PACKAGE_VENDOR "the Lotrix Monitor authors")
set(CPACK_PACKAGE_CONTACT ${LOTRIX_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${LOTRIX_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitor of a soldering-station controller on a USB serial adapter")
set(CPACK_PACKAGE_DESCRIPTION
    "Lotrix Monitor watches a soldering-station controller through its USB serial\n"
    "adapter: it shows the decoded temperatures, heater powers, firmware version,\n"
    "profile and mode with a live graph, and sends the stop command from its\n"
    "button. lotrix-sim simulates the controller on a pseudo-terminal and\n"
    "lotrix-decode decodes captured streams. lotrix-runs gives the figures of\n"
    "logged soldering runs, judged against a solder paste's process window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window system plugins are loaded at run time, so dpkg-shlibdeps cannot
# see them: xcb is needed, Wayland and the metric-compatible fonts are wanted.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
