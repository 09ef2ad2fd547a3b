# Build speed: unity batches for the project's own targets.
#
# Much of a translation unit's time goes to parsing the same standard, GoogleTest, JSON, CLI11 and
# wxWidgets headers again. A unity build compiles a target's sources a batch at a time, so each
# batch parses them once. (Precompiled headers on top of that saved about 3 % of a test batch's
# time, and with them GCC 12 reports false -Warray-bounds errors inside libstdc++'s string code;
# the warnings-as-errors build stays strict, so there are none.)
#
# A source stays out of the batches when it could change the meaning of the files after it:
# a namespace-wide `using namespace`, a `#define` at file level, or a system header that defines
# macros with everyday names (windows.h: DeleteFile, CreateWindow, ERROR; Xlib: None, Status,
# Bool; sysmacros: major, minor), directly or through a project header; zelvo_unity_build finds
# these itself. A name in an anonymous namespace that another file of the same batch defines too
# is the other way meaning could change; such files are named where the target is made, and
# scripts/unity-collisions.sh finds them.
option(ZELVO_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(ZELVO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# The regex of the lines that keep a file out of the batches: a namespace-wide `using namespace`,
# a file-level `#define`, a macro-heavy system header, or a project header that brings one in,
# directly or through another (kept in a global property: the headers are read once).
function(_zelvo_leaking_lines out)
  get_property(known GLOBAL PROPERTY ZELVO_LEAKING_LINES SET)
  if(NOT known)
    set(system "windows\\.h|X11/|sys/sysmacros\\.h")
    file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/tests/*.h)
    set(bringing)
    set(pattern "^#include <(${system})")
    set(grown TRUE)
    while(grown)
      set(grown FALSE)
      foreach(header ${headers})
        string(REGEX REPLACE "^(src|tests)/" "" included "${header}")
        if(included IN_LIST bringing)
          continue()
        endif()
        file(STRINGS ${CMAKE_SOURCE_DIR}/${header} hits REGEX "${pattern}")
        if(hits)
          list(APPEND bringing "${included}")
          set(grown TRUE)
        endif()
      endforeach()
      string(REPLACE "." "\\." escaped "${bringing}")
      string(REPLACE ";" "|" escaped "${escaped}")
      set(pattern "^#include (<(${system})|\"(${escaped})\")")
    endwhile()
    set_property(GLOBAL PROPERTY ZELVO_LEAKING_LINES "^(using namespace |#define )|${pattern}")
  endif()
  get_property(lines GLOBAL PROPERTY ZELVO_LEAKING_LINES)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# zelvo_unity_build(TARGET [SKIP source...]): TARGET's sources compile in batches, but for those
# named and those whose file-level `using namespace`, `#define` or macro-heavy system header would
# reach the next file.
function(zelvo_unity_build target)
  if(NOT ZELVO_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SKIP")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${ZELVO_UNITY_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  _zelvo_leaking_lines(leaking_lines)
  set(skipped)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${target_dir}/${source}")
    endif()
    if(NOT source MATCHES "\\.cpp$" OR NOT EXISTS "${source}")
      continue()
    endif()
    file(STRINGS "${source}" leaks REGEX "${leaking_lines}")
    if(leaks)
      list(APPEND skipped "${source}")
    endif()
  endforeach()
  foreach(source ${arg_SKIP})
    list(APPEND skipped "${CMAKE_SOURCE_DIR}/${source}")
  endforeach()
  if(skipped)
    set_source_files_properties(${skipped} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
