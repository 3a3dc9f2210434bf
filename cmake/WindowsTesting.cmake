# Testing the Windows build under Wine: GoogleTest built from Debian's
# sources with the cross compiler, the Wine prefix and server that the test
# programs share, and a function that registers a test program.
# Included by tests/CMakeLists.txt in the Windows build.
#
# Test fixtures (CTest):
#   win32.wine.start   makes the prefix once (build/win32/wine/prefix) and
#                      starts a persistent wineserver for the whole run
#   win32.wine.stop    shuts that wineserver down at the end
# Every test that runs Wine requires them, so that the prefix is made once,
# not by racing test programs, and Wine's start-up cost is paid once.

set(TARVELO_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
    "GoogleTest's sources (Debian package googletest), built with the cross compiler")
if(NOT EXISTS ${TARVELO_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TARVELO_GTEST_SOURCE_DIR} (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TARVELO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

find_program(TARVELO_WINE wine REQUIRED)
find_program(TARVELO_WINESERVER wineserver REQUIRED)
set(TARVELO_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(TARVELO_WINE_PREFIX ${TARVELO_WINE_DIR}/prefix)
set(TARVELO_WINE_SESSION ${PROJECT_SOURCE_DIR}/tests/win32/wine-session.sh)

# What every Wine test runs with: the shared prefix, no Wine chatter, no
# installers of Wine's own, and no display for console programs.
set(TARVELO_WINE_ENVIRONMENT
  "WINEPREFIX=${TARVELO_WINE_PREFIX}"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")

tarvelo_add_test(NAME win32.wine.start COMMAND ${TARVELO_WINE_SESSION} start ${TARVELO_WINE_PREFIX})
set_tests_properties(win32.wine.start PROPERTIES
  FIXTURES_SETUP win32_wine
  TIMEOUT 300)
tarvelo_add_test(NAME win32.wine.stop COMMAND ${TARVELO_WINE_SESSION} stop ${TARVELO_WINE_PREFIX})
set_tests_properties(win32.wine.stop PROPERTIES FIXTURES_CLEANUP win32_wine)

# tarvelo_wine_test(<test name> <target> [LABELS ...] [TIMEOUT s]): runs the
# GoogleTest program <target> under Wine as one CTest test.
function(tarvelo_wine_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  tarvelo_add_test(NAME ${name} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED win32_wine
    ENVIRONMENT "${TARVELO_WINE_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "DISPLAY=unset:"
    LABELS "win32;${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
