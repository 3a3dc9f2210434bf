# Windows programs that ship without their debug information.
#
#   tarvelo_strip_after_link(<target>)
#
# After each link of <target>, its file is stripped of its debug information
# and symbol table in place (what is built is what ships), and the debug
# information is kept beside it in <file>.debug, which the stripped file names
# in a .gnu_debuglink section (with its checksum), so that a debugger or
# addr2line reads a crash address against it. Stripping keeps the time stamp
# that the link wrote into the PE header (objcopy would write the clock's
# otherwise), so that the same link gives the same two files.
#
# Run as a script by that step:
#   cmake -DOBJCOPY=<objcopy> -DPROGRAM=<file> -P StrippedProgram.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(variable OBJCOPY PROGRAM)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "StrippedProgram.cmake: ${variable} is not given")
    endif()
  endforeach()
  set(debug_file ${PROGRAM}.debug)

  # The PE header's TimeDateStamp: at e_lfanew (offset 60 of the DOS header)
  # come "PE\0\0", Machine and NumberOfSections, then the stamp; little endian.
  file(READ ${PROGRAM} lfanew OFFSET 60 LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" lfanew "${lfanew}")
  math(EXPR stamp_offset "0x${lfanew} + 8")
  file(READ ${PROGRAM} stamp OFFSET ${stamp_offset} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" stamp "${stamp}")
  if(NOT stamp MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "StrippedProgram.cmake: ${PROGRAM} has no PE header")
  endif()
  math(EXPR stamp "0x${stamp}")

  # objcopy writes SOURCE_DATE_EPOCH into a PE header it writes.
  foreach(step
      "--only-keep-debug;${PROGRAM};${debug_file}"
      "--strip-all;--add-gnu-debuglink=${debug_file};${PROGRAM}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${stamp} ${OBJCOPY} ${step}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "StrippedProgram.cmake: ${OBJCOPY} ${step} failed")
    endif()
  endforeach()
  return()
endif()

set(TARVELO_STRIPPED_PROGRAM_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tarvelo_strip_after_link target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "tarvelo_strip_after_link: no objcopy of the target's binutils (CMAKE_OBJCOPY)")
  endif()
  # The debug file's path, for "ninja clean": the program is linked into
  # this directory (no RUNTIME_OUTPUT_DIRECTORY of its own).
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DPROGRAM=$<TARGET_FILE:${target}>
            -P ${TARVELO_STRIPPED_PROGRAM_SCRIPT}
    BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/${output_name}${CMAKE_EXECUTABLE_SUFFIX}.debug
    COMMENT "Stripping $<TARGET_FILE_NAME:${target}>; its debug information goes to $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
