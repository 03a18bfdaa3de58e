# The setup program's names (package/setup/Setup.nsi), from the build's own: the
# modules, the version, the companion, the settings file, the check program. What
# only the setup defines is set here once: where it installs and under which keys.
set(KELVANE_SETUP_NAME "${PROJECT_NAME}-${KELVANE_PACKAGE_VERSION}-setup")
set(KELVANE_SETUP_PRODUCT "Kelvane 4 export plug-in")
set(KELVANE_SETUP_PUBLISHER "Kelvane 4 plug-in developers")
# The key of the uninstall entry and of the per-user first-logon step.
set(KELVANE_SETUP_KEY "${PROJECT_NAME}ExportPlugin")
# The module's folder inside the chosen plug-in folder.
set(KELVANE_PLUGIN_SUBFOLDER "Kelvane 4")
# Below Program Files: the check program, the guide and the uninstaller.
set(KELVANE_TOOLS_FOLDER "Kelvane 4 Export Plug-in")
# What the setup knows of the host: its process, its installations in the registry
# (64-bit view) and the plug-in folder that every recent generation reads, below
# Common Files.
set(KELVANE_HOST_NAME "Adobe Photoshop")
set(KELVANE_HOST_PROCESS "Photoshop.exe")
set(KELVANE_HOST_REGISTRY_KEY "SOFTWARE\\Adobe\\Photoshop")
set(KELVANE_HOST_PLUGINS_FOLDER "Plug-ins")
set(KELVANE_SHARED_PLUGIN_FOLDER "Adobe\\Plug-Ins\\CC")

# The generation's mark in a module's name, as /MODULE= takes it: PH6, PH7.
string(REGEX REPLACE "^.*_(PH[0-9]+)_.*$" "\\1" KELVANE_EARLIER_GENERATION "${KELVANE_EARLIER_MODULE}")
string(REGEX REPLACE "^.*_(PH[0-9]+)_.*$" "\\1" KELVANE_LATER_GENERATION "${KELVANE_LATER_MODULE}")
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
