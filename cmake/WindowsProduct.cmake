# What the Windows program and its installer say the product is: the version
# resource of tarvelo.exe (app/WindowsProgram.cmake, res/VersionInfo.rc.in)
# and the Windows Installer package (packaging/windows) take these values, so
# that the file's properties and the installed-programs list agree.
# Included by the top-level CMakeLists.txt when building for Windows.
#
#   TARVELO_PRODUCT_NAME         ProductName of the file, name of the package,
#                                of its Start menu shortcut and program folder
#   TARVELO_PRODUCT_DESCRIPTION  FileDescription of the file, the shortcut's comment
#   TARVELO_PACKAGE_PUBLISHER    CompanyName of the file, Manufacturer of the
#                                package ("Publisher" in the installed-programs list)
#   TARVELO_PROGRAM_NAME         the program's name (InternalName, the target)
#   TARVELO_PROGRAM_FILE         its file name (OriginalFilename, the installed file)

set(TARVELO_PRODUCT_NAME Tarvelo)
set(TARVELO_PRODUCT_DESCRIPTION "Tarvelo: BOOTP set-up and SNMP check of network units")
set(TARVELO_PACKAGE_PUBLISHER "Tarvelo developers" CACHE STRING
    "Publisher of the Windows program and its installer (CompanyName, Manufacturer)")
set(TARVELO_PROGRAM_NAME tarvelo)
set(TARVELO_PROGRAM_FILE ${TARVELO_PROGRAM_NAME}.exe)

if(TARVELO_PACKAGE_PUBLISHER STREQUAL "" OR TARVELO_PACKAGE_PUBLISHER MATCHES "[\";\\\\\n]")
  message(FATAL_ERROR
    "TARVELO_PACKAGE_PUBLISHER must be a non-empty text without double quotes, semicolons, "
    "backslashes or line breaks; it goes into the version resource and the installer as it is.")
endif()

# The version as the version resource and Windows Installer hold it: major
# and minor at most 255, the third number at most 65535.
if(PROJECT_VERSION_MAJOR GREATER 255 OR PROJECT_VERSION_MINOR GREATER 255
   OR PROJECT_VERSION_PATCH GREATER 65535)
  message(FATAL_ERROR
    "The project version ${PROJECT_VERSION} cannot be a Windows Installer product version "
    "(at most 255.255.65535).")
endif()
