# The Debian package (scripts/package-deb.sh): CPack's DEB generator over the install tree of
# cmake/LinuxInstall.cmake, with dependencies found by dpkg-shlibdeps from what the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvo-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvo Paramotors")
set(CPACK_PACKAGE_CONTACT ${ZELVO_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for Zelvo parachute-release boards")
set(CPACK_PACKAGE_DESCRIPTION
    "zelvo-config reads and writes the seven profiles stored on a Zelvo\n"
    "parachute-release board (servo positions, hold time, trigger input,\n"
    "battery cut-off), saves them to files, tries servo positions live and\n"
    "updates the board's firmware, over USB HID.\n"
    "\n"
    "The package holds the window program zelvo-config, the scripting tool\n"
    "zelvo-cli and a udev rule that gives the user at the seat access to the\n"
    "boards.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZELVO_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELVO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
                                       ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/dist)
# A Debian package installs under /usr, whatever prefix the build folder was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
