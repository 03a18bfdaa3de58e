# Cross build for 64-bit ARM Windows with the toolchain that scripts/arm64-toolchain.sh
# makes from Debian's clang-16 and source packages; its folder comes in as
# KELVANE_ARM64_TOOLCHAIN.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)

if(NOT KELVANE_ARM64_TOOLCHAIN)
  message(FATAL_ERROR "KELVANE_ARM64_TOOLCHAIN must name the folder that scripts/arm64-toolchain.sh printed")
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVANE_ARM64_TOOLCHAIN)
set(triple aarch64-w64-mingw32)
set(CMAKE_C_COMPILER "${KELVANE_ARM64_TOOLCHAIN}/bin/${triple}-clang")
set(CMAKE_CXX_COMPILER "${KELVANE_ARM64_TOOLCHAIN}/bin/${triple}-clang++")
set(CMAKE_RC_COMPILER "${KELVANE_ARM64_TOOLCHAIN}/bin/${triple}-windres")
set(CMAKE_AR "${KELVANE_ARM64_TOOLCHAIN}/bin/${triple}-ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${KELVANE_ARM64_TOOLCHAIN}/bin/${triple}-ranlib" CACHE FILEPATH "")

# printf and its family from mingw-w64's own implementation, linked in, as the
# toolchain's C++ runtime has it: the same on Windows, and right under Debian's Wine
# for arm64, whose C runtime is Linux code that reads a Windows ARM64 va_list wrongly.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

set(CMAKE_FIND_ROOT_PATH "${KELVANE_ARM64_TOOLCHAIN}/sysroot")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Windows programs built here run under the ARM64 Wine of the arm64 Debian root.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
