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
set(TARVELO_MSI_BUILD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake)

# The tool that sets the package code and the times of the summary
# information (summary/SetSummaryInfo.cpp), compiled for the build machine
# with its own compiler, once for every package of this build.
set(TARVELO_MSI_SUMMARY_TOOL ${PROJECT_BINARY_DIR}/packaging/windows/set-summary-info)
if(NOT TARGET tarvelo_msi_summary_tool)
  set(_summary_source ${CMAKE_CURRENT_LIST_DIR}/summary/SetSummaryInfo.cpp)
  add_custom_command(
    OUTPUT ${TARVELO_MSI_SUMMARY_TOOL}
    COMMAND ${TARVELO_HOST_CXX} -std=c++20 -O1 -Wall -Wextra ${_summary_source} -o ${TARVELO_MSI_SUMMARY_TOOL}
    DEPENDS ${_summary_source}
    COMMENT "Building the summary information tool of the Windows Installer packages"
    VERBATIM)
  add_custom_target(tarvelo_msi_summary_tool DEPENDS ${TARVELO_MSI_SUMMARY_TOOL})
endif()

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

  # The build step (BuildMsi.cmake) stages the source and the files beside
  # each other, as wixl wants them, runs wixl and sets the summary's package
  # code and times; what it needs comes in a script of settings, written
  # here (it holds the program's and the icon's paths, known at generation).
  set(settings ${MSI_OUTPUT_DIR}/msi-build-settings.cmake)
  set(stage_files "${TARVELO_MSI_SOURCE}=tarvelo.wxs"
                  "$<TARGET_FILE:tarvelo>=${TARVELO_PROGRAM_FILE}"
                  "${icon}=program.ico")
  set(defines
    ProductCode=${product_code}
    UpgradeCode=${TARVELO_MSI_UPGRADE_CODE}
    ProductName=${TARVELO_PRODUCT_NAME}
    Version=${MSI_VERSION}
    Publisher=${TARVELO_PACKAGE_PUBLISHER}
    Description=${TARVELO_PRODUCT_DESCRIPTION}
    ProgramFile=${TARVELO_PROGRAM_FILE}
    ProgramComponentGuid=${TARVELO_MSI_PROGRAM_COMPONENT}
    IconFile=program.ico)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(WIXL [==[${TARVELO_WIXL}]==])
set(SET_SUMMARY_INFO [==[${TARVELO_MSI_SUMMARY_TOOL}]==])
set(STAGE [==[${stage}]==])
set(MSI [==[${msi}]==])
set(SOURCE_DATE_EPOCH [==[${TARVELO_SOURCE_DATE_EPOCH}]==])
set(UPGRADE_CODE [==[${TARVELO_MSI_UPGRADE_CODE}]==])
set(STAGE_FILES [==[${stage_files}]==])
set(DEFINES [==[${defines}]==])
")
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${TARVELO_MSI_BUILD_SCRIPT}
    DEPENDS ${TARVELO_MSI_SOURCE} tarvelo ${icon} ${TARVELO_MSI_SUMMARY_TOOL}
            ${TARVELO_MSI_BUILD_SCRIPT} ${settings}
    COMMENT "Building the Windows Installer package ${TARVELO_PROGRAM_NAME}-${MSI_VERSION}-x86.msi"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${msi})
  add_dependencies(${target} tarvelo_msi_summary_tool)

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
    "icon=${icon}\n"
    "source_date_epoch=${TARVELO_SOURCE_DATE_EPOCH}\n")
  file(GENERATE OUTPUT ${MSI_OUTPUT_DIR}/msi-facts.txt CONTENT "${facts}")
endfunction()
