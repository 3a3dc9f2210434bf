# Which parts beyond the program this tree builds. The tests, the benchmarks
# and the Linux desktop files and package need libraries that only they use
# (deps/debian-packages.txt, groups "tests" and "packaging"). A part whose
# library is not installed is left out, with one line saying so, so that the
# program configures and builds with the "program" group alone
# (scripts/start.sh); scripts/test.sh installs every group, and there every
# part is in. A part left out comes in at the next configure after its
# packages are installed.
#
#   TARVELO_WITH_TESTS      tests/: GoogleTest (only when BUILD_TESTING is on)
#   TARVELO_WITH_BENCH      bench/: Google Benchmark (Linux builds, with the
#                           tests: the benchmarks start programs with their
#                           runner, tests/support/ChildProcess.h); Windows
#                           builds: the least Win32 program, which needs nothing
#   TARVELO_WITH_PACKAGING  packaging/: libpng for the icons (Linux builds)

# Sets <variable> to whether CMake's <package> was found, and says what is
# left out when it was not.
function(tarvelo_optional_part variable package library part group)
  find_package(${package} QUIET)
  if(${package}_FOUND)
    set(${variable} ON PARENT_SCOPE)
  else()
    set(${variable} OFF PARENT_SCOPE)
    message(STATUS "Left out: ${part}; ${library} is not installed "
                   "(scripts/setup.sh ${group} installs it)")
  endif()
endfunction()

set(TARVELO_WITH_TESTS OFF)
set(TARVELO_WITH_BENCH OFF)
set(TARVELO_WITH_PACKAGING OFF)

if(WIN32)
  # The Windows suites build GoogleTest from its sources themselves.
  set(TARVELO_WITH_TESTS ${BUILD_TESTING})
  set(TARVELO_WITH_BENCH ON)
else()
  if(BUILD_TESTING)
    tarvelo_optional_part(TARVELO_WITH_TESTS GTest GoogleTest "the tests (tests/)" tests)
  endif()
  if(TARVELO_WITH_TESTS)
    tarvelo_optional_part(TARVELO_WITH_BENCH benchmark "Google Benchmark"
      "the benchmarks (bench/)" tests)
  else()
    message(STATUS "Left out: the benchmarks (bench/); they build on the tests' support")
  endif()
  tarvelo_optional_part(TARVELO_WITH_PACKAGING PNG libpng
    "the desktop files and the Debian package (packaging/)" packaging)
endif()
