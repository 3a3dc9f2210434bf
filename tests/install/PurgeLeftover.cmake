# Purges the package when a test that installed it died before purging it:
# such a test leaves its mark file behind. Does nothing otherwise, so a
# package that someone installed by hand is never touched.
#
#   cmake -DMARK=<file> -DFACTS=<packaging>/package-facts.txt -P PurgeLeftover.cmake
if(NOT EXISTS ${MARK})
  return()
endif()
file(STRINGS ${FACTS} name_line REGEX "^name=")
string(REPLACE "name=" "" PACKAGE "${name_line}")
message(STATUS "A test left ${PACKAGE} installed; purging it")
execute_process(COMMAND dpkg --purge ${PACKAGE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg --purge ${PACKAGE} failed (${result})")
endif()
file(REMOVE ${MARK})
