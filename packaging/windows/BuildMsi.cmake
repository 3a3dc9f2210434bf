# Builds one Windows Installer package with wixl, the same package from the
# same inputs (docs/reproducible-builds.md). Run by the build step of
# tarvelo_add_msi() (WindowsInstaller.cmake):
#
#   cmake -DSETTINGS=<dir>/msi-build-settings.cmake -P BuildMsi.cmake
#
# The settings script names wixl, the summary tool, the staging folder, the
# package, SOURCE_DATE_EPOCH, the UpgradeCode, the files to stage
# (<from>=<name> each) and wixl's defines (<name>=<value> each).
#
# What wixl would take from the build machine, and what is done about it:
# - the cabinet's file times: from the staged files, as local times, so the
#   files get SOURCE_DATE_EPOCH and wixl runs in UTC (and the C locale);
#   their modes are set, not left to the umask;
# - the package code: a new random GUID each run (wixl has no way to give
#   one), replaced by a name-based UUID of the UpgradeCode and everything the
#   package is made of (the files' hashes and the defines);
# - the summary's creation and last-save times: the clock's, replaced by
#   SOURCE_DATE_EPOCH.

if(NOT DEFINED SETTINGS)
  message(FATAL_ERROR "BuildMsi.cmake: SETTINGS is not given")
endif()
include(${SETTINGS})

# The staging folder afresh: wixl finds the files that the source names
# beside it, under the names the package gives them.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
set(contents "")
foreach(entry IN LISTS STAGE_FILES)
  string(FIND "${entry}" "=" split REVERSE)
  string(SUBSTRING "${entry}" 0 ${split} from)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 name)
  file(COPY_FILE ${from} ${STAGE}/${name})
  file(CHMOD ${STAGE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND touch --no-dereference --date=@${SOURCE_DATE_EPOCH} ${STAGE}/${name}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 ${STAGE}/${name} hash)
  string(APPEND contents "${name}=${hash}\n")
endforeach()

set(wixl_defines "")
foreach(define IN LISTS DEFINES)
  list(APPEND wixl_defines -D ${define})
  string(APPEND contents "-D ${define}\n")
endforeach()
string(UUID package_code NAMESPACE ${UPGRADE_CODE} NAME "package\n${contents}" TYPE SHA1 UPPER)

set(built ${MSI}.part)
file(REMOVE ${built})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}
          ${WIXL} --arch x86 ${wixl_defines} -o ${built} tarvelo.wxs
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "BuildMsi.cmake: wixl failed (${result})")
endif()
execute_process(
  COMMAND ${SET_SUMMARY_INFO} ${built} {${package_code}} ${SOURCE_DATE_EPOCH}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "BuildMsi.cmake: setting the summary information failed (${result})")
endif()
file(CHMOD ${built} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME ${built} ${MSI})
