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

configure_file(${CMAKE_CURRENT_LIST_DIR}/SetupNames.nsh.in "${KELVANE_PACKAGE_DIR}/SetupNames.nsh" @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/setup-info.sh.in "${KELVANE_PACKAGE_DIR}/setup-info.sh" @ONLY)
