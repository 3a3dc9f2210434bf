# Every CTest row of the tree runs through the launcher
# scripts/only-loopback.sh: in a network namespace of its own with loopback
# only, so that no test can send to this machine's networks, however it is
# run (scripts/test.sh or `ctest` in a build tree). tarvelo_add_test puts it
# in front of a row's command; tarvelo_test_suite puts it in front of each
# discovered case (and of the discovery). The row isolation.only_loopback
# (tests/isolation) checks that every row of the build tree has it in front.
set(TARVELO_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/only-loopback.sh)

# tarvelo_add_test(NAME <name> COMMAND <program or target> [ARG...]
#                  [WORKING_DIRECTORY <dir>])
# add_test with the launcher in front. A target as the program is its file,
# run under the emulator (Wine) in a cross build, as add_test would run it.
function(tarvelo_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;WORKING_DIRECTORY" "COMMAND")
  if(NOT ARG_NAME OR NOT ARG_COMMAND OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarvelo_add_test(NAME <name> COMMAND <program> [ARG...] [WORKING_DIRECTORY <dir>])")
  endif()
  list(POP_FRONT ARG_COMMAND program)
  set(run ${program})
  if(TARGET ${program})
    set(run $<TARGET_FILE:${program}>)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(run ${CMAKE_CROSSCOMPILING_EMULATOR} ${run})
    endif()
  endif()
  set(where)
  if(ARG_WORKING_DIRECTORY)
    set(where WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${TARVELO_TEST_LAUNCHER} ${run} ${ARG_COMMAND} ${where})
endfunction()

# Puts the launcher in front of every case gtest_discover_tests finds in
# <target>, and of the discovery run itself: CMake before 3.29 prefixes a
# target's CROSSCOMPILING_EMULATOR, later ones its TEST_LAUNCHER.
function(tarvelo_launch_discovered target)
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    set_property(TARGET ${target} PROPERTY TEST_LAUNCHER ${TARVELO_TEST_LAUNCHER})
  else()
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${TARVELO_TEST_LAUNCHER})
  endif()
endfunction()

# tarvelo_test_suite(<target>
#     SOURCES ...             the suite's sources, on every platform
#     LIBS ...                what it links, on every platform
#     [LINUX_SOURCES ...]     sources of the Linux build alone
#     [LINUX_LIBS ...]        libraries of the Linux build alone
#     [WINDOWS_LIBS ...]      libraries of the Windows build alone
#     [PREFIX <prefix>]       Linux: the prefix of its CTest test names
#     [MAIN]                  the sources hold main() (Linux: GoogleTest's
#                             own main is not linked)
#     [PROPERTIES ...]        Linux: properties of each discovered test
#     [DISCOVERY ...]         Linux: further gtest_discover_tests arguments
#     [WINE <test name>])     Windows: the suite's one CTest test under Wine;
#                             a suite without it is not built there
#
# Declares one GoogleTest suite for either platform, in the folder of its
# sources. On Linux each case is a CTest test of its own (gtest_discover_tests,
# named <prefix><Suite>.<Case>). In the Windows build the suite is one program,
# run under Wine as one CTest test (tarvelo_wine_test, cmake/WindowsTesting.cmake),
# with the Windows test main that names the cases Wine does not hold and
# leaves them out (tests/win32/support/WineTestMain.cpp). The program has the
# same name on both: some cases check the default caption of message boxes
# against it.
function(tarvelo_test_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 SUITE "MAIN" "PREFIX;WINE"
    "SOURCES;LIBS;LINUX_SOURCES;LINUX_LIBS;WINDOWS_LIBS;PROPERTIES;DISCOVERY")
  if(WIN32)
    if(NOT SUITE_WINE)
      return()
    endif()
    add_executable(${target} ${SUITE_SOURCES})
    target_link_libraries(${target} PRIVATE ${SUITE_LIBS} ${SUITE_WINDOWS_LIBS} win32_test_main)
    tarvelo_wine_test(${SUITE_WINE} ${target})
    return()
  endif()

  add_executable(${target} ${SUITE_SOURCES} ${SUITE_LINUX_SOURCES})
  target_link_libraries(${target} PRIVATE ${SUITE_LIBS} ${SUITE_LINUX_LIBS} GTest::gtest)
  if(NOT SUITE_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  set(_discover ${target})
  if(SUITE_PREFIX)
    list(APPEND _discover TEST_PREFIX ${SUITE_PREFIX})
  endif()
  if(SUITE_PROPERTIES)
    list(APPEND _discover PROPERTIES ${SUITE_PROPERTIES})
  endif()
  tarvelo_launch_discovered(${target})
  gtest_discover_tests(${_discover} ${SUITE_DISCOVERY})
endfunction()
