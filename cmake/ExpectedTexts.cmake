# tarvelo_expected_text(<variable> <constant>): the literal that
# tests/support/ExpectedTexts.h gives `constant` (one text on one line), for
# the tests written in shell, so that they expect the same text as the C++
# tests instead of a copy of their own.
function(tarvelo_expected_text variable constant)
  set(_header ${PROJECT_SOURCE_DIR}/tests/support/ExpectedTexts.h)
  file(STRINGS ${_header} _line REGEX "${constant}\\[\\] = \"[^\"]*\"")
  if(NOT _line MATCHES "${constant}\\[\\] = \"([^\"]*)\"")
    message(FATAL_ERROR "${_header} gives ${constant} no text on one line")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_header})
endfunction()
