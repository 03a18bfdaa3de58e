#!/usr/bin/env bash
# Makes the cross toolchain for 64-bit ARM Windows (aarch64-w64-mingw32) from Debian's
# packages and Debian's source packages only, and prints its folder:
#
#   clang-16, lld-16 and llvm-16 from Debian compile everything;
#   from `apt-get source mingw-w64`: the Windows headers and the C runtime, with the
#     UCRT as the default C runtime;
#   from `apt-get source llvm-toolchain-16`: compiler-rt's builtins, then libunwind,
#     libc++abi and libc++, static only.
#
# The packages and source packages are those of scripts/arm64-pins.txt, at the versions
# given there. The result is kept in the machine's cache (scripts/lib/arm64-cache.sh)
# under the hash of this script and those versions, so that the next run on the same
# machine takes seconds; such a run still checks that the compilers run. Nothing is
# written outside the cache folder but by apt-get install; the source packages come
# through a source list of the script's own, made from the system's Debian entries.
#
#   <folder>/bin/aarch64-w64-mingw32-clang, -clang++, -windres, -ar, -ranlib, ...
#   <folder>/sysroot            headers and libraries for the target
#   <folder>/clang-resource     clang's own headers and the builtins for the target
#   <folder>/.key               what it is made from
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/debian-release.sh"
source "$here/lib/apt-install.sh"
source "$here/lib/arm64-pins.sh"
source "$here/lib/arm64-cache.sh"
source "$here/lib/arm64-toolchain-check.sh"

release="$(arm64_pins_release)"
arm64_pins_install toolchain
apt_install_missing dpkg-dev cmake ninja-build python3 xz-utils

key="$(arm64_cache_key "$0" toolchain)"
entry="$(arm64_cache_entry arm64-toolchain "$key")"
arm64_cache_lock arm64-toolchain
if arm64_cache_done "$entry"; then
  mapfile -t packages < <(arm64_pins toolchain package | cut -d' ' -f1)
  arm64_toolchain_check "$entry" "${packages[@]}"
  echo "$entry"
  exit 0
fi

arm64_cache_prune arm64-toolchain "$entry"
stage="$entry.partial"
work="$entry.work"
arm64_cache_remove "$stage"
arm64_cache_remove "$work"
mkdir -p "$stage/bin" "$work/src"
jobs="$(arm64_cache_jobs)"
triple=aarch64-w64-mingw32
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)" >&2; }
trap 'echo "arm64-toolchain: a step failed; its log is in $work" >&2' ERR

# --- source packages, through a source list of our own --------------------------
# The system's Debian entries for its release with their type changed to deb-src;
# apt's state for them stays in the work folder.
step "source lists"
debian_private_apt "$work/apt" "$release" deb-src
sources=()
while read -r name version; do
  # shellcheck disable=SC2046  # one word per version
  arm64_pins_offered "$name" "$version" \
    $(apt-cache "${debian_apt_options[@]}" showsrc --only-source "$name" | sed -n 's/^Version: //p') || exit 1
  sources+=("$name=$version")
done < <(arm64_pins toolchain source)
step "apt-get source ${sources[*]}"
(cd "$work/src" && apt-get "${debian_apt_options[@]}" source --only-source -qq "${sources[@]}" >"$work/apt/source.log" 2>&1) || {
  tail -20 "$work/apt/source.log" >&2
  exit 1
}
mingw_src="$(echo "$work"/src/mingw-w64-*/)"
llvm_src="$(echo "$work"/src/llvm-toolchain-16-*/)"
if [ ! -d "$mingw_src/mingw-w64-crt" ] || [ ! -d "$llvm_src/libcxx" ]; then
  echo "source packages not unpacked" >&2
  exit 1
fi

# --- the compiler drivers ---------------------------------------------------------
# Debian's clang-16 for the target, with this toolchain's sysroot, its own resource
# folder (clang's headers and the builtins built below), compiler-rt, libunwind,
# libc++ and lld. The drivers find their folder from where they are, so the
# toolchain can be renamed into its place when complete.
step "drivers"
mkdir -p "$stage/clang-resource/lib/windows" "$stage/sysroot"
ln -s "$(clang-16 -print-resource-dir)/include" "$stage/clang-resource/include"
# Called in LLVM 16's own folder, clang finds LLVM 16's lld there (/usr/bin/ld.lld may
# be another version's).
llvm_bin="$(dirname "$(readlink -f "$(command -v clang-16)")")"
for tool in clang clang++; do
  cat >"$stage/bin/$triple-$tool" <<EOF
#!/bin/sh
# clang-16 for $triple with this toolchain's sysroot and runtimes.
top="\$(cd "\$(dirname "\$0")/.." && pwd)"
exec "$llvm_bin/$tool" --target=$triple --sysroot="\$top/sysroot" -resource-dir="\$top/clang-resource" \\
  --start-no-unused-arguments -rtlib=compiler-rt -unwindlib=libunwind -stdlib=libc++ -fuse-ld=lld \\
  --end-no-unused-arguments "\$@"
EOF
  chmod 755 "$stage/bin/$triple-$tool"
done
for tool in ar ranlib dlltool nm objdump strip objcopy; do
  ln -s "$(command -v llvm-$tool-16)" "$stage/bin/$triple-$tool"
done
# llvm-windres takes its target from its name and preprocesses with the clang found
# beside it under the same prefix.
ln -s "$(command -v llvm-windres-16)" "$stage/bin/$triple-windres"
cc="$stage/bin/$triple-clang"
cxx="$stage/bin/$triple-clang++"
tools=(CC="$cc" CXX="$cxx" AR="$stage/bin/$triple-ar" RANLIB="$stage/bin/$triple-ranlib"
       DLLTOOL="$stage/bin/$triple-dlltool" NM="$stage/bin/$triple-nm" STRIP="$stage/bin/$triple-strip")

# --- the Windows headers and the C runtime ----------------------------------------
step "mingw-w64 headers"
mkdir -p "$work/headers" "$work/crt"
(cd "$work/headers" && "$mingw_src/mingw-w64-headers/configure" --host=$triple --prefix="$stage/sysroot" \
   --enable-idl --with-default-msvcrt=ucrt --with-default-win32-winnt=0x0A00 "${tools[@]}" >configure.log &&
 make -j"$jobs" install >make.log)
step "mingw-w64 C runtime"
(cd "$work/crt" && "$mingw_src/mingw-w64-crt/configure" --host=$triple --prefix="$stage/sysroot" \
   --disable-lib32 --disable-lib64 --enable-libarm64 --with-default-msvcrt=ucrt --disable-dependency-tracking "${tools[@]}" >configure.log &&
 make -j"$jobs" >make.log 2>&1 && make install >install.log) || { tail -30 "$work/crt/make.log" >&2; exit 1; }

# --- CMake for the target ---------------------------------------------------------
# The C++ runtime formats through mingw-w64's own printf family, linked into each
# program, rather than the UCRT's: Debian's Wine for arm64 runs its C runtime as Linux
# code, which reads a Windows ARM64 va_list wrongly (cmake/mingw-w64-aarch64.cmake
# does the same for the project's code).
stdio=-D__USE_MINGW_ANSI_STDIO=1
common_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=ARM64
              -DCMAKE_C_FLAGS="$stdio" -DCMAKE_CXX_FLAGS="$stdio"
              -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
              -DCMAKE_C_COMPILER_TARGET="$triple" -DCMAKE_CXX_COMPILER_TARGET="$triple"
              -DCMAKE_C_COMPILER_WORKS=ON -DCMAKE_CXX_COMPILER_WORKS=ON
              -DCMAKE_AR="$stage/bin/$triple-ar" -DCMAKE_RANLIB="$stage/bin/$triple-ranlib"
              -DCMAKE_FIND_ROOT_PATH="$stage/sysroot" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
              -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY)

step "compiler-rt builtins"
cmake -S "$llvm_src/compiler-rt/lib/builtins" -B "$work/builtins" "${common_cmake[@]}" \
  -DCMAKE_INSTALL_PREFIX="$stage/clang-resource" -DLLVM_ENABLE_PER_TARGET_RUNTIME_DIR=OFF \
  -DCOMPILER_RT_DEFAULT_TARGET_ONLY=ON -DCOMPILER_RT_USE_BUILTINS_LIBRARY=ON \
  -DLLVM_CONFIG_PATH= >"$work/builtins.log" 2>&1
cmake --build "$work/builtins" -j "$jobs" >>"$work/builtins.log" 2>&1
cmake --install "$work/builtins" >>"$work/builtins.log" 2>&1

step "libunwind, libc++abi, libc++"
cmake -S "$llvm_src/runtimes" -B "$work/runtimes" "${common_cmake[@]}" \
  -DCMAKE_INSTALL_PREFIX="$stage/sysroot" \
  -DLLVM_ENABLE_RUNTIMES="libunwind;libcxxabi;libcxx" \
  -DLIBUNWIND_USE_COMPILER_RT=ON -DLIBUNWIND_ENABLE_SHARED=OFF -DLIBUNWIND_ENABLE_STATIC=ON \
  -DLIBCXXABI_USE_COMPILER_RT=ON -DLIBCXXABI_USE_LLVM_UNWINDER=ON \
  -DLIBCXXABI_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_STATIC=ON -DLIBCXXABI_LIBDIR_SUFFIX= \
  -DLIBCXX_USE_COMPILER_RT=ON -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXX_ENABLE_STATIC=ON \
  -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_LIBDIR_SUFFIX= \
  -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF -DLIBCXX_ENABLE_ABI_LINKER_SCRIPT=OFF \
  -DLIBCXXABI_INCLUDE_TESTS=OFF -DLIBUNWIND_INCLUDE_TESTS=OFF >"$work/runtimes.log" 2>&1
cmake --build "$work/runtimes" -j "$jobs" >>"$work/runtimes.log" 2>&1
cmake --install "$work/runtimes" >>"$work/runtimes.log" 2>&1

arm64_cache_remove "$work"
arm64_cache_finish "$stage" "$entry" "$key"
step "done: $entry"
echo "$entry"
