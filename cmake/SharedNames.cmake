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

set(KELVANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/SharedNames.h.in" "${KELVANE_GENERATED_DIR}/common/SharedNames.h" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/shared-names.sh.in" "${CMAKE_BINARY_DIR}/shared-names.sh" @ONLY)

add_library(kelvane4_shared_names INTERFACE)
target_include_directories(kelvane4_shared_names INTERFACE "${KELVANE_GENERATED_DIR}")
