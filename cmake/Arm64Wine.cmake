# The ARM64 build's programs run under the ARM64 Wine of an arm64 Debian root
# (scripts/arm64-root.sh), named by KELVANE_ARM64_ROOT. Its wine, wineserver and
# wineboot are wrapped into the build's arm64-wine/ folder, which the build's
# wine-run and the test scripts put first on PATH, so that scripts/lib/wine-session.sh
# and everything else that runs "wine" use them.
set(KELVANE_ARM64_ROOT "" CACHE PATH "The arm64 Debian root whose Wine runs the ARM64 build's programs")
set(KELVANE_ARM64_WINE_DIR "${CMAKE_BINARY_DIR}/arm64-wine")
if(KELVANE_ARM64_ROOT)
  if(NOT EXISTS "${KELVANE_ARM64_ROOT}/usr/lib/wine/wine64")
    message(FATAL_ERROR "${KELVANE_ARM64_ROOT} has no Wine for arm64: see scripts/arm64-root.sh")
  endif()
  # Wine resolves its own path; under the emulator that walks through the root, so the
  # root must lie below one of its own top-level folders (/var, as the cache does),
  # not one that shows this machine's (/tmp, /root, /work).
  string(REGEX REPLACE "^/([^/]+).*$" "\\1" top "${KELVANE_ARM64_ROOT}")
  file(STRINGS "${KELVANE_ARM64_ROOT}/.own-folders" own)
  if(NOT top IN_LIST own)
    message(FATAL_ERROR "${KELVANE_ARM64_ROOT} lies below /${top}, which the root does not hold itself: "
                        "keep the cache (KELVANE_CACHE_DIR) below /var")
  endif()
  set(wine "\"${KELVANE_ARM64_ROOT}/usr/lib/wine/wine64\"")
  foreach(tool wine wineserver wineboot)
    set(KELVANE_ARM64_WINE_TOOL ${tool})
    if(tool STREQUAL "wine")
      set(KELVANE_ARM64_WINE_COMMAND "${wine}")
    elseif(tool STREQUAL "wineserver")
      set(KELVANE_ARM64_WINE_COMMAND "\"${KELVANE_ARM64_ROOT}/usr/lib/wine/wineserver64\"")
    else()
      set(KELVANE_ARM64_WINE_COMMAND "${wine} wineboot.exe")
    endif()
    configure_file("${CMAKE_CURRENT_LIST_DIR}/arm64-wine.in" "${KELVANE_ARM64_WINE_DIR}/${tool}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()
set(KELVANE_WINE_ENVIRONMENT "export PATH=\"${KELVANE_ARM64_WINE_DIR}:$PATH\" WINEPREFIX=\"${KELVANE_WINEPREFIX}\"")
