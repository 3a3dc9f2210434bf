# Builds that anyone can repeat bit for bit: the same commit, built in another
# directory, at another time, by another user, with another umask, locale,
# time zone or host name, gives the same shipped files
# (docs/reproducible-builds.md says what each output needs). Included by the
# top-level CMakeLists.txt before any target.
#
#   TARVELO_SOURCE_DATE_EPOCH  the one time that shipped files carry (the PE
#       header of tarvelo.exe, the file times in the .deb and in the .msi's
#       cabinet, the .msi's summary dates), in seconds since 1970 UTC:
#       SOURCE_DATE_EPOCH of the environment when CMake configures, else the
#       date of the last commit (git log -1 --format=%ct), else, outside a
#       git checkout (a source archive), the release date of this version
#       (TARVELO_RELEASE_DATE at TARVELO_RELEASE_TIME UTC).
#   TARVELO_SOURCE_DATE_EPOCH_FROM  where it came from: environment, last commit or
#       release date.
#
#   tarvelo_link_at_source_date(<target>)
#       runs the link of <target> with SOURCE_DATE_EPOCH set, which the PE
#       linker writes as the file's TimeDateStamp (Windows programs).

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(TARVELO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(TARVELO_SOURCE_DATE_EPOCH_FROM "environment")
else()
  set(TARVELO_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE TARVELO_SOURCE_DATE_EPOCH
      ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE _git_result)
    if(_git_result EQUAL 0 AND TARVELO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
      set(TARVELO_SOURCE_DATE_EPOCH_FROM "last commit")
      # A new commit or a checkout moves the date: configure again then.
      execute_process(
        COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
        OUTPUT_VARIABLE _git_dir ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(EXISTS "${_git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_git_dir}/logs/HEAD")
      endif()
    else()
      set(TARVELO_SOURCE_DATE_EPOCH "")
    endif()
  endif()
  if(TARVELO_SOURCE_DATE_EPOCH STREQUAL "")
    execute_process(
      COMMAND date -u -d "${TARVELO_RELEASE_DATE} ${TARVELO_RELEASE_TIME}" +%s
      OUTPUT_VARIABLE TARVELO_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    set(TARVELO_SOURCE_DATE_EPOCH_FROM "release date")
  endif()
endif()
if(NOT TARVELO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR
    "SOURCE_DATE_EPOCH must be a number of seconds since 1970-01-01 UTC; got \"${TARVELO_SOURCE_DATE_EPOCH}\".")
endif()
message(STATUS "Shipped files carry the time ${TARVELO_SOURCE_DATE_EPOCH} "
               "(SOURCE_DATE_EPOCH, from the ${TARVELO_SOURCE_DATE_EPOCH_FROM})")

# No path of the build machine in the objects: the source tree becomes ".",
# the build tree "build", in the debug information (DW_AT_comp_dir, the file
# names), in __FILE__ and in the profile data (-ffile-prefix-map is
# -fdebug-prefix-map, -fmacro-prefix-map and -fprofile-prefix-map at once).
# The compiler tries the last map given first, so the build tree's, which may
# lie inside the source tree, comes last.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

# ELF programs: a build id that is a hash of the linked file (the same
# objects give the same id), whatever the compiler's default.
if(NOT WIN32)
  add_link_options(-Wl,--build-id=sha1)
endif()

# Directories that an install makes (cmake --install, the package's data)
# get these modes whatever the umask; the files' modes are given by each
# install() rule.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(tarvelo_link_at_source_date target)
  set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
    ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TARVELO_SOURCE_DATE_EPOCH})
endfunction()
