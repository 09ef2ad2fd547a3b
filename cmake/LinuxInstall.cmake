# What `cmake --install` puts where on Linux, and the Debian package made from the same tree
# (CPack, scripts/package-deb.sh). The files that name the boards' USB ids are written by the
# build from the table discovery accepts, so the udev rule cannot drift from the program.
include(GNUInstallDirs)

# The desktop entry and the AppStream metainfo share one id; the icon is named after the program.
set(ZELVO_APP_ID "io.github.zelvo.ZelvoConfig" CACHE STRING "Desktop entry and AppStream id")
set(ZELVO_HOMEPAGE "https://zelvo.example" CACHE STRING "The maker's web address, as About shows it")
set(ZELVO_SCREENSHOT_URL "${ZELVO_HOMEPAGE}/zelvo-config/main-window-receiver.png"
    CACHE STRING "Where AppStream finds docs/main-window-receiver.png")
set(ZELVO_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the project")
set(ZELVO_DEB_MAINTAINER "Zelvo Paramotors <zelvo-config@zelvo.example>"
    CACHE STRING "Maintainer field of the Debian package and its changelog")

# Dates in the files follow SOURCE_DATE_EPOCH when it is set, so a package can be rebuilt
# byte for byte.
string(TIMESTAMP ZELVO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ZELVO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

find_program(ZELVO_RSVG_CONVERT rsvg-convert)
find_program(ZELVO_GZIP gzip REQUIRED)
if(NOT ZELVO_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert draws the program's icons: install librsvg2-bin "
                      "(scripts/setup.sh does)")
endif()

set(linux_dir ${CMAKE_SOURCE_DIR}/packaging/linux)
set(debian_dir ${CMAKE_SOURCE_DIR}/packaging/debian)
set(out_dir ${CMAKE_BINARY_DIR}/generated/install)
file(MAKE_DIRECTORY ${out_dir})

add_executable(zelvo-board-id-files ${CMAKE_SOURCE_DIR}/tools/board_id_files.cpp)
target_link_libraries(zelvo-board-id-files PRIVATE zelvo_core)

# The rule's number puts it before 73-seat-late.rules, which turns the uaccess tag into access.
set(ZELVO_UDEV_RULE ${out_dir}/70-zelvo-config.rules)
add_custom_command(
  OUTPUT ${ZELVO_UDEV_RULE}
  COMMAND zelvo-board-id-files udev-rule ${ZELVO_UDEV_RULE}
  DEPENDS zelvo-board-id-files
  COMMENT "Writing the udev rule for the accepted board ids")

set(ZELVO_METAINFO ${out_dir}/${ZELVO_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${ZELVO_METAINFO}
  COMMAND zelvo-board-id-files modaliases ${out_dir}/modaliases.xml
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${linux_dir}/metainfo.xml.in
          -DMODALIASES=${out_dir}/modaliases.xml -DOUTPUT=${ZELVO_METAINFO}
          -DZELVO_APP_ID=${ZELVO_APP_ID} -DZELVO_HOMEPAGE=${ZELVO_HOMEPAGE}
          -DZELVO_SCREENSHOT_URL=${ZELVO_SCREENSHOT_URL}
          -DZELVO_PROJECT_LICENSE=${ZELVO_PROJECT_LICENSE}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DZELVO_RELEASE_DATE=${ZELVO_RELEASE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/ConfigureMetainfo.cmake
  DEPENDS zelvo-board-id-files ${linux_dir}/metainfo.xml.in
          ${CMAKE_SOURCE_DIR}/cmake/ConfigureMetainfo.cmake
  COMMENT "Writing the AppStream metainfo with the accepted board ids")

# The window's own icon is the desktop's icon too.
set(icon_svg ${CMAKE_SOURCE_DIR}/resources/gui/icon.svg)
set(ZELVO_ICON_SIZES 48 128 256)
set(icon_pngs)
foreach(size ${ZELVO_ICON_SIZES})
  set(png ${out_dir}/icons/${size}x${size}/zelvo-config.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/icons/${size}x${size}
    COMMAND ${ZELVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
endforeach()

# Manual pages and the Debian changelog go in compressed, as Debian's policy asks; -n keeps the
# file's name and time out, so the output depends on the text alone.
configure_file(${debian_dir}/changelog.in ${out_dir}/debian/changelog @ONLY)
foreach(page zelvo-config.1 zelvo-cli.1)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.in ${out_dir}/man/${page} @ONLY)
endforeach()
set(gzipped)
foreach(plain ${out_dir}/man/zelvo-config.1 ${out_dir}/man/zelvo-cli.1 ${out_dir}/debian/changelog)
  get_filename_component(name ${plain} NAME)
  add_custom_command(
    OUTPUT ${out_dir}/gz/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${plain} ${out_dir}/gz/${name}
    COMMAND ${ZELVO_GZIP} -9nf ${out_dir}/gz/${name}
    DEPENDS ${plain}
    COMMENT "Compressing ${name}")
  list(APPEND gzipped ${out_dir}/gz/${name}.gz)
endforeach()

add_custom_target(zelvo-install-files ALL
  DEPENDS ${ZELVO_UDEV_RULE} ${ZELVO_METAINFO} ${icon_pngs} ${gzipped})

install(TARGETS zelvo-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zelvo-cli)
  install(TARGETS zelvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# udev reads rules below the prefix's lib/, never below a multiarch library folder.
install(FILES ${ZELVO_UDEV_RULE} DESTINATION lib/udev/rules.d)
install(FILES ${linux_dir}/zelvo-config.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${ZELVO_APP_ID}.desktop)
install(FILES ${ZELVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME zelvo-config.svg)
foreach(size ${ZELVO_ICON_SIZES})
  install(FILES ${out_dir}/icons/${size}x${size}/zelvo-config.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${out_dir}/gz/zelvo-config.1.gz ${out_dir}/gz/zelvo-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${debian_dir}/copyright ${out_dir}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelvo-config)

include(cmake/DebianPackage.cmake)
