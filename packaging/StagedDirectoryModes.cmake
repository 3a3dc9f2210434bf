# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once it has installed the package's
# files into its staging directory, before it packs them: every directory
# there gets CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS (0755), as the
# package's data must hold them whatever the umask of the build. The
# directories that the install makes on the way to a file are made under the
# umask; the files' own modes are given by the install rules.
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
  message(FATAL_ERROR "StagedDirectoryModes.cmake: run by cpack, which names the staging directory")
endif()
file(GLOB_RECURSE _staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(_path IN LISTS _staged)
  if(IS_DIRECTORY "${_path}" AND NOT IS_SYMLINK "${_path}")
    file(CHMOD "${_path}" PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endforeach()
