# Builds the Debian package from the build tree into an empty directory, so
# that the package tests find exactly one .deb there.
#
#   cmake -DBUILD_DIR=<build> -DOUTPUT_DIR=<dir> -P BuildPackage.cmake
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(
  COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${OUTPUT_DIR}
  WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${result})")
endif()
file(GLOB packages ${OUTPUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack left ${count} packages in ${OUTPUT_DIR}")
endif()
message(STATUS "Built ${packages}")
