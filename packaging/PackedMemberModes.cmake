# Run by cpack (CPACK_POST_BUILD_SCRIPTS) once it has written the .deb: the
# package's three members (debian-binary, control.tar.gz, data.tar.gz) get
# the mode 0644 in the package's ar headers, as dpkg-deb writes them. CPack
# writes each member with the mode of the file it made for it, which the
# umask of the build decides. Nothing else of the package changes: the mode
# is a fixed-width text field of each member's header, rewritten in place.
#
# An ar archive: "!<arch>\n", then each member: a 60-byte header (name 16,
# time 12, owner 6, group 6, mode 8, size 10, "`\n"), its data, and one
# padding byte after data of an odd length.
set(_mode "100644  ")
foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE ${_package} _size)
  file(READ ${_package} _magic LIMIT 8)
  if(NOT _magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "PackedMemberModes.cmake: ${_package} is no ar archive")
  endif()
  set(_at 8)
  while(_at LESS _size)
    file(READ ${_package} _header OFFSET ${_at} LIMIT 60)
    string(SUBSTRING "${_header}" 58 2 _end)
    string(SUBSTRING "${_header}" 48 10 _length)
    string(STRIP "${_length}" _length)
    if(NOT _end STREQUAL "`\n" OR NOT _length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "PackedMemberModes.cmake: ${_package}: no member header at ${_at}")
    endif()
    math(EXPR _mode_at "${_at} + 40")
    execute_process(
      COMMAND printf "%s" "${_mode}"
      COMMAND dd of=${_package} bs=1 seek=${_mode_at} conv=notrunc status=none
      COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR _at "${_at} + 60 + ${_length} + (${_length} % 2)")
  endwhile()
endforeach()
