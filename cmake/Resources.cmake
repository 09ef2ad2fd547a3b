# Builds zelvo_resources: the files listed in resources/manifest.txt compiled into a table.
# A manifest line is "<id> <type> <path relative to resources/>"; '#' starts a comment.
set(ZELVO_RESOURCE_MANIFEST ${CMAKE_SOURCE_DIR}/resources/manifest.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_RESOURCE_MANIFEST})
file(STRINGS ${ZELVO_RESOURCE_MANIFEST} manifest_lines)
set(resolved "")
set(resource_files "")
# Extra "<id> <type> <absolute path>" lines that other build steps add (coded firmware images).
foreach(line IN LISTS manifest_lines ZELVO_EXTRA_RESOURCES)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 res_id)
  list(GET fields 1 res_type)
  list(GET fields 2 res_file)
  if(NOT IS_ABSOLUTE "${res_file}")
    set(res_file ${CMAKE_SOURCE_DIR}/resources/${res_file})
  endif()
  list(APPEND resource_files ${res_file})
  string(APPEND resolved "${res_id}|${res_type}|${res_file}\n")
endforeach()
set(resolved_manifest ${CMAKE_BINARY_DIR}/generated/resource_manifest.txt)
file(CONFIGURE OUTPUT ${resolved_manifest} CONTENT "${resolved}")
set(resources_cpp ${CMAKE_BINARY_DIR}/generated/resources_data.cpp)
add_custom_command(
  OUTPUT ${resources_cpp}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${resolved_manifest} -DOUTPUT=${resources_cpp}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${resolved_manifest} ${resource_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding resources")
add_library(zelvo_resources STATIC ${resources_cpp})
target_link_libraries(zelvo_resources PUBLIC zelvo_core)
