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
  gtest_discover_tests(${_discover} ${SUITE_DISCOVERY})
endfunction()
