# The firmware images the program carries (resources 19977, 19995, 19996, 19986).
#
# By default these are the sample images in resources/firmware/, made by
# resources/firmware/make_sample_images.cpp; they only serve simulated boards. Real images come from
# the folder ZELVO_FIRMWARE_DIR: firmware_R.elf (19977), firmware_U.hex (19995),
# firmware_BI.hex (19996) and firmware_L.elf (19986), plain; a missing file leaves its resource
# out. Whichever set is used, the build codes each image and adds it to ZELVO_EXTRA_RESOURCES,
# and tells src/firmware/sample_images.cpp whether the samples are in.
set(ZELVO_FIRMWARE_DIR "" CACHE PATH "Folder with real plain firmware images (empty: sample images)")

# Host tools. The coder is built from the coding source alone, so coding the images does not
# wait for the program that embeds them.
add_executable(zelvo-firmware-coder ${CMAKE_SOURCE_DIR}/tools/firmware_coder.cpp
                                    ${CMAKE_SOURCE_DIR}/src/firmware/image_coding.cpp)
target_include_directories(zelvo-firmware-coder PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_executable(zelvo-sample-firmware ${CMAKE_SOURCE_DIR}/resources/firmware/make_sample_images.cpp)
target_include_directories(zelvo-sample-firmware PRIVATE ${CMAKE_SOURCE_DIR}/src)
# Rewrites the committed sample images after a change to their generator.
add_custom_target(zelvo-regenerate-sample-firmware
  COMMAND zelvo-sample-firmware ${CMAKE_SOURCE_DIR}/resources/firmware
  COMMENT "Regenerating the sample firmware images")

if(ZELVO_FIRMWARE_DIR)
  set(firmware_dir ${ZELVO_FIRMWARE_DIR})
  set(firmware_prefix firmware)
  set(firmware_is_sample 0)
else()
  set(firmware_dir ${CMAKE_SOURCE_DIR}/resources/firmware)
  set(firmware_prefix sample)
  set(firmware_is_sample 1)
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/firmware/sample_images.cpp
  PROPERTIES COMPILE_DEFINITIONS ZELVO_FIRMWARE_IS_SAMPLE=${firmware_is_sample})

set(coded_dir ${CMAKE_BINARY_DIR}/generated/firmware)
file(MAKE_DIRECTORY ${coded_dir})
foreach(image "19977 R.elf" "19995 U.hex" "19996 BI.hex" "19986 L.elf")
  string(REPLACE " " ";" image "${image}")
  list(GET image 0 res_id)
  list(GET image 1 res_name)
  set(plain ${firmware_dir}/${firmware_prefix}_${res_name})
  if(NOT EXISTS ${plain})
    if(NOT ZELVO_FIRMWARE_DIR)
      message(FATAL_ERROR "sample firmware image ${plain} is missing")
    endif()
    message(STATUS "No firmware image ${plain}: resource ${res_id} left out")
    continue()
  endif()
  set(coded ${coded_dir}/${res_id}.vx)
  add_custom_command(
    OUTPUT ${coded}
    COMMAND zelvo-firmware-coder ${plain} ${coded}
    DEPENDS zelvo-firmware-coder ${plain}
    COMMENT "Coding firmware image ${res_id}")
  list(APPEND ZELVO_EXTRA_RESOURCES "${res_id} Data ${coded}")
endforeach()
