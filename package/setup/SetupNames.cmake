# The setup program's names (package/setup/Setup.nsi), from the build's own
# (cmake/SharedNames.cmake): the modules, the version, the companion, the settings
# file, the check program, where the setup installs and under which keys.
set(KELVANE_SETUP_NAME "${PROJECT_NAME}-${KELVANE_PACKAGE_VERSION}-setup")
# Windows wants four numbers: 1.0.0.0 in the version block, 1,0,0,0 for Active Setup.
string(REGEX MATCHALL "[0-9]+" version_numbers "${KELVANE_PACKAGE_VERSION}")
list(LENGTH version_numbers count)
while(count LESS 4)
  list(APPEND version_numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
string(REPLACE ";" "." KELVANE_SETUP_VERSION_DOTS "${version_numbers}")
string(REPLACE ";" "," KELVANE_SETUP_VERSION_COMMAS "${version_numbers}")

# The exit codes, named as ExitCodes.h names them: kSetupFileError is SETUP_FILE_ERROR.
set(exit_codes "${PROJECT_SOURCE_DIR}/tools/check/ExitCodes.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${exit_codes}")
file(STRINGS "${exit_codes}" exit_lines REGEX "^constexpr int k[A-Za-z0-9]+ = [0-9]+;")
set(KELVANE_EXIT_CODE_DEFINES "")
foreach(line IN LISTS exit_lines)
  string(REGEX REPLACE "^constexpr int k([A-Za-z0-9]+) = ([0-9]+);.*$" "\\1" name "${line}")
  string(REGEX REPLACE "^constexpr int k([A-Za-z0-9]+) = ([0-9]+);.*$" "\\2" value "${line}")
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" name "${name}")
  string(TOUPPER "${name}" name)
  string(APPEND KELVANE_EXIT_CODE_DEFINES "!define ${name} ${value}\n")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/SetupNames.nsh.in "${KELVANE_PACKAGE_DIR}/SetupNames.nsh" @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/setup-info.sh.in "${KELVANE_PACKAGE_DIR}/setup-info.sh" @ONLY)
