# The Windows resources of both programs, compiled by windres: the application manifest (themed
# controls for the window, per-monitor DPI, long paths, UTF-8), the icon drawn from
# resources/gui/icon.svg and the version information from the project's version; and the
# installer's source, with the same names and icon.
#   zelvo_windows_resources(<program> <file description> [WINDOW])
# WINDOW: the program shows windows: common controls 6 and wxWidgets' own resources.
find_program(ZELVO_RSVG_CONVERT rsvg-convert)
find_program(ZELVO_ICOTOOL icotool)
if(NOT ZELVO_RSVG_CONVERT OR NOT ZELVO_ICOTOOL)
  message(FATAL_ERROR "The Windows icon is drawn with rsvg-convert and packed with icotool: "
                      "install librsvg2-bin and icoutils (scripts/setup.sh --windows does)")
endif()

set(ZELVO_WINDOWS_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/windows)
set(ZELVO_WINDOWS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/windows)

# The program's name and its maker as the Linux desktop and software centres show them.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/linux/zelvo-config.desktop name_line REGEX "^Name=")
string(REGEX REPLACE "^Name=" "" ZELVO_PRODUCT_NAME "${name_line}")
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/linux/metainfo.xml.in vendor_line
     REGEX "<developer_name>")
string(REGEX REPLACE ".*<developer_name>(.*)</developer_name>.*" "\\1" ZELVO_VENDOR
                     "${vendor_line}")
if(NOT ZELVO_PRODUCT_NAME OR NOT ZELVO_VENDOR)
  message(FATAL_ERROR "No program name in zelvo-config.desktop or no developer in metainfo.xml.in")
endif()
# scripts/package-windows.sh names the signatures after the program and reads it from the cache.
set(ZELVO_PRODUCT_NAME "${ZELVO_PRODUCT_NAME}" CACHE INTERNAL "The program's name on Windows")

# The folder under Program Files the installer puts both programs in; scripts/windows-msi-check.sh
# reads it from the cache.
set(ZELVO_INSTALL_FOLDER "Zelvo Config" CACHE STRING "Folder under Program Files on Windows")

# The sizes Explorer, the taskbar and Alt+Tab pick from at 100 to 200 % scaling. The largest is
# stored as PNG, as Windows Vista and later read it; the others as bitmaps, which every reader takes.
set(ZELVO_WINDOWS_ICON_SIZES 16 24 32 48 64 256)
set(ZELVO_WINDOWS_ICON ${ZELVO_WINDOWS_GENERATED_DIR}/zelvo-config.ico)
set(icon_svg ${CMAKE_SOURCE_DIR}/resources/gui/icon.svg)
set(draw_commands)
set(icon_parts)
foreach(size ${ZELVO_WINDOWS_ICON_SIZES})
  set(png ${ZELVO_WINDOWS_GENERATED_DIR}/icon/${size}.png)
  list(APPEND draw_commands COMMAND ${ZELVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
       ${icon_svg})
  if(size EQUAL 256)
    list(APPEND icon_parts --raw=${png})
  else()
    list(APPEND icon_parts ${png})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${ZELVO_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVO_WINDOWS_GENERATED_DIR}/icon
  ${draw_commands}
  COMMAND ${ZELVO_ICOTOOL} -c -o ${ZELVO_WINDOWS_ICON} ${icon_parts}
  DEPENDS ${icon_svg}
  COMMENT "Drawing the Windows icon")
add_custom_target(zelvo-windows-icon DEPENDS ${ZELVO_WINDOWS_ICON})

# The installer's source, for scripts/package-windows.sh; the version and the files come from there.
get_filename_component(ZELVO_WINDOWS_ICON_NAME ${ZELVO_WINDOWS_ICON} NAME)
configure_file(${ZELVO_WINDOWS_RESOURCE_DIR}/zelvo-config.wxs.in
               ${ZELVO_WINDOWS_GENERATED_DIR}/zelvo-config.wxs @ONLY)

function(zelvo_windows_resources program description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
  set(ZELVO_PROGRAM ${program})
  set(ZELVO_FILE_DESCRIPTION ${description})
  set(ZELVO_ICON_FILE ${ZELVO_WINDOWS_ICON})
  set(ZELVO_MANIFEST_FILE ${ZELVO_WINDOWS_GENERATED_DIR}/${program}.manifest)
  set(ZELVO_MANIFEST_DEPENDENCIES "")
  set(ZELVO_TOOLKIT_RESOURCES "")
  if(arg_WINDOW)
    file(READ ${ZELVO_WINDOWS_RESOURCE_DIR}/common-controls.xml ZELVO_MANIFEST_DEPENDENCIES)
    # wxWidgets' cursors and bitmaps; its manifest would be a second one, ours says more.
    set(ZELVO_TOOLKIT_RESOURCES "#define wxUSE_NO_MANIFEST 1\n#include \"wx/msw/wx.rc\"")
  endif()
  configure_file(${ZELVO_WINDOWS_RESOURCE_DIR}/app.manifest.in ${ZELVO_MANIFEST_FILE} @ONLY)
  set(rc ${ZELVO_WINDOWS_GENERATED_DIR}/${program}.rc)
  configure_file(${ZELVO_WINDOWS_RESOURCE_DIR}/program.rc.in ${rc} @ONLY)

  # A target of its own, so windres gets none of the C++ compilers' options.
  add_library(${program}-resources OBJECT ${rc})
  set_property(TARGET ${program}-resources PROPERTY COMPILE_OPTIONS "")
  if(arg_WINDOW)
    target_include_directories(${program}-resources PRIVATE ${wxWidgets_INCLUDE_DIRS})
  endif()
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${ZELVO_WINDOWS_ICON};${ZELVO_MANIFEST_FILE}")
  add_dependencies(${program}-resources zelvo-windows-icon)
  # Linked as an object, not from a library, which would leave out what nothing refers to.
  target_sources(${program} PRIVATE $<TARGET_OBJECTS:${program}-resources>)
endfunction()
