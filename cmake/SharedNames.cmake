# The names that the module, the companion application, the tools, the tests and the
# scripts share, defined here once. C++ takes them from the generated
# common/SharedNames.h (target kelvane4_shared_names), scripts from shared-names.sh
# in the build folder.
set(KELVANE_EXCHANGE_FOLDER "ZivazudUrovav")   # below the system's temporary folder
set(KELVANE_COMPANION_FILE "Kelvane 4.exe")    # in the folder that the settings name
set(KELVANE_SETTINGS_FOLDER "Kelvane 4")       # below the user's profile folder
set(KELVANE_SETTINGS_FILE "Plugin.ini")        # in that folder
set(KELVANE_SETTINGS_SECTION "General")        # the section in that file
set(KELVANE_SETTINGS_KEY "ApplicationPath")    # its key that names the companion's folder
set(KELVANE_ABOUT_NAME "Kelvane 4 Plugin")       # how the About text of a module begins
set(KELVANE_CHECK_FILE "Kelvane4-Check.exe")   # the program that tells why an export fails
# The companion's name without ".exe", for targets that are installed under it.
string(REGEX REPLACE "\\.exe$" "" KELVANE_COMPANION_TARGET_NAME "${KELVANE_COMPANION_FILE}")
# The two modules, for the earlier and the later host generation: target names, and
# with the suffix the file names.
set(KELVANE_EARLIER_MODULE "Kelvane4_PH6_x64")
set(KELVANE_LATER_MODULE "Kelvane4_PH7_x64")
# The later generation's module for hosts on 64-bit ARM Windows, built from the same
# sources by the ARM64 build (cmake/mingw-w64-aarch64.cmake).
set(KELVANE_LATER_ARM64_MODULE "Kelvane4_PH7_arm64")
set(KELVANE_MODULE_SUFFIX ".8be")
# The generation's mark in a module's name, as the setup's /MODULE= takes it: PH6, PH7.
string(REGEX REPLACE "^.*_(PH[0-9]+)_.*$" "\\1" KELVANE_EARLIER_GENERATION "${KELVANE_EARLIER_MODULE}")
string(REGEX REPLACE "^.*_(PH[0-9]+)_.*$" "\\1" KELVANE_LATER_GENERATION "${KELVANE_LATER_MODULE}")
# The release's version: the package's and the setup's names, the uninstall entry.
set(KELVANE_PACKAGE_VERSION "1.0.0")

# What the setup program installs where, which the check program's planner decides
# and the setup's script carries out, and what they know of the host.
set(KELVANE_SETUP_PRODUCT "Kelvane 4 export plug-in")
set(KELVANE_SETUP_PUBLISHER "Kelvane 4 plug-in developers")
# The key of the uninstall entry, of the first-logon step and of the setup's lock.
set(KELVANE_SETUP_KEY "${PROJECT_NAME}ExportPlugin")
# The module's folder inside the chosen plug-in folder.
set(KELVANE_PLUGIN_SUBFOLDER "Kelvane 4")
# Below Program Files: the check program, the guide and the uninstaller.
set(KELVANE_TOOLS_FOLDER "Kelvane 4 Export Plug-in")
set(KELVANE_UNINSTALLER "Uninstall.exe")
set(KELVANE_GUIDE_FILE "INSTALL.txt")
# A file is written beside its name with this suffix and then renamed into place, so
# that a setup that ends midway leaves the old file or the new one, never a part.
set(KELVANE_SETUP_NEW_SUFFIX ".new")
# The companion's usual folder below Program Files: the guide's example, and the
# setup's default when the system does not register the companion.
set(KELVANE_APPLICATION_FOLDER_NAME "Kelvane 4")
# The host: its process, its installations in the registry (64-bit view) and the
# plug-in folder that every recent generation reads, below Common Files.
set(KELVANE_HOST_NAME "Adobe Photoshop")
set(KELVANE_HOST_PROCESS "Photoshop.exe")
set(KELVANE_HOST_REGISTRY_KEY "SOFTWARE\\Adobe\\Photoshop")
set(KELVANE_HOST_PLUGINS_FOLDER "Plug-ins")
set(KELVANE_SHARED_PLUGIN_FOLDER "Adobe\\Plug-Ins\\CC")
# The same two with their backslashes doubled, for C++ string literals.
string(REPLACE "\\" "\\\\" KELVANE_HOST_REGISTRY_KEY_LITERAL "${KELVANE_HOST_REGISTRY_KEY}")
string(REPLACE "\\" "\\\\" KELVANE_SHARED_PLUGIN_FOLDER_LITERAL "${KELVANE_SHARED_PLUGIN_FOLDER}")

set(KELVANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/SharedNames.h.in" "${KELVANE_GENERATED_DIR}/common/SharedNames.h" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/shared-names.sh.in" "${CMAKE_BINARY_DIR}/shared-names.sh" @ONLY)

add_library(kelvane4_shared_names INTERFACE)
target_include_directories(kelvane4_shared_names INTERFACE "${KELVANE_GENERATED_DIR}")
