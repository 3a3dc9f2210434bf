# The programs as they ship hold none of the sockets layer's test library:
# no call log, no failure schedule, nothing of ws::testing.
#
#   cmake -DNM=<nm> [-DCALLERS=<file>;...] [-DOTHERS=<file>;...]
#         -P ShippedSymbols.cmake
#
# Reads each program's defined symbols (nm -C --defined-only; of the debug
# file beside a stripped program) and fails on any name of the layer (in
# namespace ws) that holds one of the test library's words, and on any name
# of ws::testing. (The C runtime's own sched_setscheduler is no name of ours.) So that a file without symbols cannot pass, each
# must define some, and each of CALLERS, the programs that make socket calls,
# must define the layer's WSAStartup. OTHERS (the port helper, built on the C
# library alone) are read for the words only.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED NM)
  message(FATAL_ERROR "ShippedSymbols.cmake: NM is not given")
endif()

# The words of the test library's names (platform/winsock/testing).
set(test_library_words "record|inject|schedul|calllog|testing")
set(layer_call "ws::api::WSAStartup(")

set(failures "")
function(read_program program is_caller)
  set(read ${program})
  if(EXISTS ${program}.debug)
    set(read ${program}.debug)
  endif()
  execute_process(COMMAND ${NM} -C --defined-only ${read}
    OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
  string(REPLACE "\n" ";" lines "${symbols}")
  list(LENGTH lines defined)
  message(STATUS "${read}: ${defined} defined symbols")
  if(NOT result EQUAL 0 OR defined LESS 2)
    set(failures "${failures}${read}: no symbols to read (${result}) ${errors}\n" PARENT_SCOPE)
    return()
  endif()
  if(is_caller)
    string(FIND "${symbols}" "${layer_call}" at)
    if(at EQUAL -1)
      set(failures "${failures}${read}: ${layer_call} is not defined in it\n" PARENT_SCOPE)
    endif()
  endif()
  set(found "")
  foreach(line IN LISTS lines)
    string(TOLOWER "${line}" lowered)
    if(lowered MATCHES "ws::" AND lowered MATCHES "${test_library_words}")
      string(APPEND found "  ${line}\n")
    endif()
  endforeach()
  if(found)
    set(failures "${failures}${read} holds the sockets layer's test library:\n${found}" PARENT_SCOPE)
  endif()
endfunction()

foreach(program IN LISTS CALLERS)
  read_program(${program} TRUE)
endforeach()
foreach(program IN LISTS OTHERS)
  read_program(${program} FALSE)
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "no call log, failure schedule or ws::testing name in ${CALLERS} ${OTHERS}")
