# The settings compiled into the program. Each is checked here, so that a
# malformed value stops the configure step with a clear message instead of
# building a tool that misbehaves.
#
#   PROBE_COMMUNITY      SNMP community of the Verify request: 1 to 91
#                        printable ASCII characters.
#   UNIT_MAKER_PREFIXES  the two maker prefixes (first three bytes of the
#                        hardware address) that an accepted unit must carry,
#                        written aa:bb:cc;dd:ee:ff.
#   TARVELO_HOMEPAGE_URL the project's web page, named in the AppStream
#                        metadata (software centres link to it).
#   TARVELO_UPSTREAM_FILES_URL  where the repository's files are served, as
#                        they are on the default branch: the AppStream
#                        metadata's screenshots are
#                        <this>/docs/screenshots/<file>. Both defaults are
#                        placeholders; a published package sets them.

set(PROBE_COMMUNITY "public" CACHE STRING
    "SNMP community of the Verify request (1 to 91 printable ASCII characters)")
set(UNIT_MAKER_PREFIXES "02:54:56;0a:54:56" CACHE STRING
    "Two 3-byte maker prefixes of accepted hardware addresses, as aa:bb:cc;dd:ee:ff")

set(TARVELO_HOMEPAGE_URL "https://tarvelo.example/" CACHE STRING
    "The project's web page (AppStream metadata)")
set(TARVELO_UPSTREAM_FILES_URL "https://tarvelo.example/source/raw/main" CACHE STRING
    "Where the repository's files are served; screenshots are <this>/docs/screenshots/<file>")

foreach(_url TARVELO_HOMEPAGE_URL TARVELO_UPSTREAM_FILES_URL)
  if(NOT ${_url} MATCHES "^https?://[A-Za-z0-9._~:/?#@!$'()*+,;=%-]+$")
    message(FATAL_ERROR
      "${_url} must be an http:// or https:// address without spaces, quotes or <>&; "
      "got \"${${_url}}\".")
  endif()
endforeach()
string(REGEX REPLACE "/+$" "" TARVELO_UPSTREAM_FILES_URL_BASE "${TARVELO_UPSTREAM_FILES_URL}")

string(LENGTH "${PROBE_COMMUNITY}" _community_length)
if(_community_length LESS 1 OR _community_length GREATER 91)
  message(FATAL_ERROR
    "PROBE_COMMUNITY must be 1 to 91 characters long; \"${PROBE_COMMUNITY}\" has ${_community_length}.")
endif()
if(NOT PROBE_COMMUNITY MATCHES "^[ -~]+$")
  message(FATAL_ERROR
    "PROBE_COMMUNITY may hold only printable ASCII characters (space to tilde).")
endif()

set(_prefix "[0-9A-Fa-f][0-9A-Fa-f]:[0-9A-Fa-f][0-9A-Fa-f]:[0-9A-Fa-f][0-9A-Fa-f]")
if(NOT UNIT_MAKER_PREFIXES MATCHES "^${_prefix};${_prefix}$")
  message(FATAL_ERROR
    "UNIT_MAKER_PREFIXES must be two 3-byte prefixes written aa:bb:cc;dd:ee:ff "
    "(hexadecimal digits, colons inside a prefix, one semicolon between them); "
    "got \"${UNIT_MAKER_PREFIXES}\".")
endif()

# C++ spellings of the values for the generated header.
set(_community_chars "")
string(LENGTH "${PROBE_COMMUNITY}" _n)
math(EXPR _last "${_n} - 1")
foreach(_i RANGE 0 ${_last})
  string(SUBSTRING "${PROBE_COMMUNITY}" ${_i} 1 _c)
  string(HEX "${_c}" _hex)
  string(APPEND _community_chars "'\\x${_hex}', ")
endforeach()
set(TARVELO_PROBE_COMMUNITY_BYTES "${_community_chars}")

string(REPLACE ";" ":" _bytes "${UNIT_MAKER_PREFIXES}")
string(REPLACE ":" ";" _bytes "${_bytes}")
set(_prefix_bytes "")
set(_k 0)
foreach(_b IN LISTS _bytes)
  if(_k EQUAL 0)
    string(APPEND _prefix_bytes "{")
  endif()
  string(APPEND _prefix_bytes "0x${_b}")
  math(EXPR _k "(${_k} + 1) % 3")
  if(_k EQUAL 0)
    string(APPEND _prefix_bytes "}, ")
  else()
    string(APPEND _prefix_bytes ", ")
  endif()
endforeach()
set(TARVELO_UNIT_MAKER_PREFIX_BYTES "${_prefix_bytes}")

set(TARVELO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in
               ${TARVELO_GENERATED_DIR}/tarvelo/Settings.h @ONLY)
