# tarvelo.exe: the tool on the Win32 window system, with its icon also
# compiled as a resource (windres) so that the file manager shows it, and a
# version resource (res/VersionInfo.rc.in) with the project version and the
# product's names of cmake/WindowsProduct.cmake. The file is stripped after
# each link, as it ships; its debug information is tarvelo.exe.debug beside
# it (cmake/StrippedProgram.cmake).
# Included by app/CMakeLists.txt when building for Windows.
#
# The .ico is written at build time from the same IconResource data that the
# frame shows: a small generator is compiled for the build machine with its
# own compiler (the cross compiler's programs cannot run here) from the
# resource sources of tarvelo_res and the framework's resource registry.

find_program(TARVELO_HOST_CXX NAMES c++ g++ REQUIRED
  DOC "The build machine's C++ compiler, for the icon file generator")

set(_win32_dir ${PROJECT_SOURCE_DIR}/platform/framework/win32)
set(_ico_dir ${CMAKE_CURRENT_BINARY_DIR}/win32-resources)
set(_ico ${_ico_dir}/frame.ico)
set(_rc ${_ico_dir}/tarvelo.rc)
set(_version_rc ${_ico_dir}/VersionInfo.rc)
set(_icon_writer ${_ico_dir}/write-icon-file)

# The frame's resource id, from the ids header that code and resources share.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/Resource.h _frame_id_line REGEX "^#define IDR_MAINFRAME ")
string(REGEX REPLACE "^#define IDR_MAINFRAME +([0-9]+).*" "\\1" _frame_id "${_frame_id_line}")
if(NOT _frame_id MATCHES "^[0-9]+$")
  message(FATAL_ERROR "res/Resource.h: no numeric IDR_MAINFRAME")
endif()

get_target_property(_res_dir tarvelo_res SOURCE_DIR)
get_target_property(_res_sources tarvelo_res SOURCES)
list(TRANSFORM _res_sources PREPEND ${_res_dir}/)
set(_icon_writer_sources
  ${_win32_dir}/icon/WriteIconFile.cpp
  ${_win32_dir}/icon/IconFile.cpp
  ${PROJECT_SOURCE_DIR}/platform/framework/src/Resources.cpp
  ${_res_sources})

add_custom_command(
  OUTPUT ${_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_ico_dir}
  COMMAND ${TARVELO_HOST_CXX} -std=c++20 -O1 -w
          -I${PROJECT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/platform/framework/include -I${_win32_dir}/icon
          ${_icon_writer_sources} -o ${_icon_writer}
  COMMAND ${_icon_writer} ${_ico} ${_frame_id}
  DEPENDS ${_icon_writer_sources} ${_win32_dir}/icon/IconFile.h
  COMMENT "Writing the frame's icon as an icon file for the resource compiler"
  VERBATIM)

file(WRITE ${_rc}.in
  "// The program's resources for the file manager: the frame's icon.\n"
  "#include \"res/Resource.h\"\n"
  "IDR_MAINFRAME ICON \"frame.ico\"\n")
configure_file(${_rc}.in ${_rc} COPYONLY)
set_source_files_properties(${_rc} PROPERTIES OBJECT_DEPENDS ${_ico})
configure_file(${PROJECT_SOURCE_DIR}/res/VersionInfo.rc.in ${_version_rc} @ONLY)

enable_language(RC)
add_executable(tarvelo WIN32 ${_rc} ${_version_rc})
# The icon file, for the installer's shortcut and installed-programs entry.
set_property(TARGET tarvelo PROPERTY TARVELO_ICON_FILE ${_ico})
target_include_directories(tarvelo PRIVATE ${PROJECT_SOURCE_DIR} ${_ico_dir})
target_link_libraries(tarvelo PRIVATE tarvelo_app_globals tarvelo_app tarvelo_params tarvelo_res tarvelo_framework_win32_main
  tarvelo_winsock_direct)
# The PE header's time stamp: SOURCE_DATE_EPOCH, which the strip keeps.
tarvelo_link_at_source_date(tarvelo)
include(${PROJECT_SOURCE_DIR}/cmake/StrippedProgram.cmake)
tarvelo_strip_after_link(tarvelo)
install(TARGETS tarvelo RUNTIME DESTINATION bin)
