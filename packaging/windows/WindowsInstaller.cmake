# tarvelo_add_msi(): the Windows Installer package of tarvelo.exe, built by
# wixl (Debian package wixl, of msitools) from tarvelo.wxs. Included by
# packaging/windows/CMakeLists.txt (the package of this version) and by the
# Windows tests (a package of a later version, for the upgrade).
#
#   tarvelo_add_msi(<target> OUTPUT_DIR <dir> VERSION <a.b.c>)
#
# writes <dir>/tarvelo-<a.b.c>-x86.msi and, beside it, msi-facts.txt: what the
# package holds, as name=value lines, for the tests to hold it against.
#
# The UpgradeCode names the product across all its versions and never
# changes. Each version has a ProductCode of its own, derived from the
# UpgradeCode and the version (a name-based UUID), so that every package of
# a version is the same product and a later version is a major upgrade.

find_program(TARVELO_WIXL wixl REQUIRED DOC "wixl (msitools): builds Windows Installer packages")

set(TARVELO_MSI_UPGRADE_CODE 24055F88-FC47-41B0-A797-3A74D6D63DC2)
# The component that holds the program and its shortcut: one GUID for as
# long as it holds them under the same path.
set(TARVELO_MSI_PROGRAM_COMPONENT 3AB857BC-9577-4BBD-9463-A05954C70172)
set(TARVELO_MSI_SOURCE ${CMAKE_CURRENT_LIST_DIR}/tarvelo.wxs)

function(tarvelo_add_msi target)
  cmake_parse_arguments(PARSE_ARGV 1 MSI "" "OUTPUT_DIR;VERSION" "")
  if(NOT MSI_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"
     OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
    message(FATAL_ERROR "tarvelo_add_msi: ${MSI_VERSION} is no Windows Installer product version "
                        "(three numbers, at most 255.255.65535)")
  endif()
  string(UUID product_code NAMESPACE ${TARVELO_MSI_UPGRADE_CODE}
         NAME "${TARVELO_PRODUCT_NAME} ${MSI_VERSION}" TYPE SHA1 UPPER)
  set(msi ${MSI_OUTPUT_DIR}/${TARVELO_PROGRAM_NAME}-${MSI_VERSION}-x86.msi)
  set(stage ${MSI_OUTPUT_DIR}/files)
  set(icon $<TARGET_PROPERTY:tarvelo,TARVELO_ICON_FILE>)

  # wixl finds the files named in the source beside it: the source and the
  # files are staged together, under the names the package gives them.
  file(MAKE_DIRECTORY ${stage})
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E copy ${TARVELO_MSI_SOURCE} ${stage}/tarvelo.wxs
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarvelo> ${stage}/${TARVELO_PROGRAM_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${stage}/program.ico
    COMMAND ${TARVELO_WIXL} --arch x86
            -D ProductCode=${product_code}
            -D UpgradeCode=${TARVELO_MSI_UPGRADE_CODE}
            -D ProductName=${TARVELO_PRODUCT_NAME}
            -D Version=${MSI_VERSION}
            -D Publisher=${TARVELO_PACKAGE_PUBLISHER}
            -D Description=${TARVELO_PRODUCT_DESCRIPTION}
            -D ProgramFile=${TARVELO_PROGRAM_FILE}
            -D ProgramComponentGuid=${TARVELO_MSI_PROGRAM_COMPONENT}
            -D IconFile=program.ico
            -o ${msi} tarvelo.wxs
    WORKING_DIRECTORY ${stage}
    DEPENDS ${TARVELO_MSI_SOURCE} tarvelo ${icon}
    COMMENT "Building the Windows Installer package ${TARVELO_PROGRAM_NAME}-${MSI_VERSION}-x86.msi"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${msi})

  string(CONCAT facts
    "msi=${msi}\n"
    "version=${MSI_VERSION}\n"
    "product_code={${product_code}}\n"
    "upgrade_code={${TARVELO_MSI_UPGRADE_CODE}}\n"
    "product_name=${TARVELO_PRODUCT_NAME}\n"
    "publisher=${TARVELO_PACKAGE_PUBLISHER}\n"
    "description=${TARVELO_PRODUCT_DESCRIPTION}\n"
    "program_file=${TARVELO_PROGRAM_FILE}\n"
    "program=$<TARGET_FILE:tarvelo>\n"
    "icon=${icon}\n")
  file(GENERATE OUTPUT ${MSI_OUTPUT_DIR}/msi-facts.txt CONTENT "${facts}")
endfunction()
