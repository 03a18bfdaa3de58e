# Wine prefixes whose ANSI code page is chosen, not left to the build machine: Wine
# takes the system code page from the Linux locale of LC_CTYPE (LANG when no LC_ALL
# or LC_CTYPE overrides it), and only from a locale that glibc can load. The locales
# are generated into the build with localedef, from the definitions of Debian's
# "locales" package, and LOCPATH points there. UTF-8 locales, so that Wine keeps
# Linux file names in UTF-8 whatever the code page.
#
# Per code page the build holds a prefix (wineprefix-cp<code page>), a sourceable
# environment (wine-codepage-cp<code page>.sh, which scripts/test.sh uses to run a
# wineserver for that prefix) and a wrapper like wine-run (wine-run-cp<code page>).
set(KELVANE_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
file(MAKE_DIRECTORY "${KELVANE_LOCALE_DIR}")

# kelvane_wine_codepage(<code page> <locale>): the locale is a glibc locale name without
# its character set (ja_JP), for which Wine chooses that code page.
function(kelvane_wine_codepage codepage locale)
  set(name "${locale}.UTF-8")
  set(definition "/usr/share/i18n/locales/${locale}")
  if(NOT EXISTS "${definition}")
    message(FATAL_ERROR "${definition} is missing: scripts/install-deps.sh installs Debian's locales package")
  endif()
  # Written beside the folder and moved in whole, so that an interrupted run leaves
  # nothing that looks finished.
  set(folder "${KELVANE_LOCALE_DIR}/${name}")
  add_custom_command(OUTPUT "${folder}/LC_CTYPE"
                     COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}.new" "${folder}"
                     COMMAND localedef --no-archive -i ${locale} -f UTF-8 "${folder}.new"
                     COMMAND ${CMAKE_COMMAND} -E rename "${folder}.new" "${folder}"
                     DEPENDS "${definition}"
                     COMMENT "Generating the locale ${name} for the Wine prefix of code page ${codepage}")
  add_custom_target(locale_${name} ALL DEPENDS "${folder}/LC_CTYPE")

  set(KELVANE_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix-cp${codepage}")
  set(KELVANE_WINE_LOCALE "${name}")
  set(KELVANE_WINE_CODEPAGE "${codepage}")
  set(environment "${CMAKE_BINARY_DIR}/wine-codepage-cp${codepage}.sh")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-codepage.sh.in" "${environment}" @ONLY)
  set(KELVANE_WINE_ENVIRONMENT "source \"${environment}\" || exit 1")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run-cp${codepage}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endfunction()

# kelvane_add_codepage_test(<test name> <code page> <test executable target> [arguments...])
# registers a test that runs the executable (with the arguments, a --gtest_filter, say)
# in the prefix of that code page, labelled "codepage".
function(kelvane_add_codepage_test name codepage target)
  set(wrapper "${CMAKE_BINARY_DIR}/wine-run-cp${codepage}")
  if(NOT EXISTS "${wrapper}")
    message(FATAL_ERROR "no Wine prefix for code page ${codepage}: see cmake/WineCodePages.cmake")
  endif()
  add_test(NAME ${name} COMMAND "${wrapper}" $<TARGET_FILE:${target}> --gtest_color=no ${ARGN}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS codepage TIMEOUT 600)
endfunction()

kelvane_wine_codepage(932 ja_JP)
kelvane_wine_codepage(1252 en_US)
