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

  kelvane_wine_prefix(${codepage} ${locale} "" "")
endfunction()

# kelvane_wine_codepage_user(<code page> <locale> <label> <user>): one more prefix of that
# code page (wineprefix-cp<code page>-<label>, wine-run-cp<code page>-<label>) whose Wine
# user, and so its profile and temporary folders, is named <user> (Wine takes the name
# from USER when it makes the prefix and at every start). The locale comes from
# kelvane_wine_codepage.
function(kelvane_wine_codepage_user codepage locale label user)
  kelvane_wine_prefix(${codepage} ${locale} "-${label}" "${user}")
endfunction()

function(kelvane_wine_prefix codepage locale suffix user)
  set(KELVANE_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix-cp${codepage}${suffix}")
  set(KELVANE_WINE_LOCALE "${locale}.UTF-8")
  set(KELVANE_WINE_CODEPAGE "${codepage}")
  set(KELVANE_WINE_USER "")
  if(user)
    set(KELVANE_WINE_USER "export USER=\"${user}\"")
  endif()
  set(environment "${CMAKE_BINARY_DIR}/wine-codepage-cp${codepage}${suffix}.sh")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-codepage.sh.in" "${environment}" @ONLY)
  set(KELVANE_WINE_ENVIRONMENT "source \"${environment}\" || exit 1")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run-cp${codepage}${suffix}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endfunction()

# kelvane_add_codepage_test(<test name> <code page> <test executable target> [arguments...])
# registers a test that runs the executable (with the arguments, a --gtest_filter, say)
# in the prefix of that code page, labelled "codepage". <code page> may name a user's
# prefix too, as 1252-<label>.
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
# Users whose names the code page cannot spell (Cyrillic on a Western system) or spells
# in double bytes whose trail byte is a backslash (U+30BD and U+8868 are 83 5C and 95 5C).
kelvane_wine_codepage_user(1252 en_US cyrillic-user "Дима")
kelvane_wine_codepage_user(932 ja_JP japanese-user "ソフト表")
