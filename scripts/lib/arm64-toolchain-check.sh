# shellcheck shell=bash
# Sourced: whether a made ARM64 toolchain still works. Its drivers and tools are
# Debian's LLVM programs and clang's headers, outside the cache entry, so that an
# entry can outlive them (a package removed or damaged by hand).

# arm64_toolchain_check <entry> <package>…: true when every link of the entry leads to
# a file and its compilers run; else one line that names what fails and what to do, the
# packages being those the toolchain is made with.
arm64_toolchain_check() {
  local entry=$1 link driver said problem=
  shift
  for link in "$entry"/bin/* "$entry"/clang-resource/include; do
    if [ -L "$link" ] && [ ! -e "$link" ]; then
      problem="${link#"$entry"/} leads to $(readlink "$link"), which is missing"
      break
    fi
  done
  if [ -z "$problem" ]; then
    for driver in "$entry"/bin/*-clang "$entry"/bin/*-clang++; do
      if ! said="$("$driver" --version 2>&1 >/dev/null)"; then
        problem="${driver#"$entry"/} does not run (${said%%$'\n'*})"
        break
      fi
    done
  fi
  [ -z "$problem" ] && return 0
  echo "arm64-toolchain: in $entry, $problem: reinstall its packages (apt-get install --reinstall $*)," \
       "or remove the entry to build it anew" >&2
  return 1
}
