#!/usr/bin/env bash
# Runs a command in a mount namespace of its own in which the arm64 Debian root
# (scripts/arm64-root.sh) shows this machine's top-level folders: each one the root
# does not hold itself (.own-folders) is bind-mounted onto a folder of that name in
# the root. The build's Wine wrappers (cmake/arm64-wine.in) start themselves through
# it.
#
# Under the emulator an absolute path is looked up in the root first, so /work/… is
# <root>/work/…; with a symbolic link there pointing back to /work, every program that
# resolves its paths (the wineserver resolves each file it opens) goes round that
# link until it gives up, and Wine can then neither delete nor rename a file. A bind
# mount is the folder itself, not a link, and exists only in this namespace.
#
#   scripts/arm64-mounts.sh <root> <command> [arguments…]
#
# KELVANE_ARM64_MOUNTED names the root in the command's environment. Runs as root.
set -euo pipefail
root="$1"
shift
[ -f "$root/.own-folders" ] || { echo "arm64-mounts: $root is no arm64 root of scripts/arm64-root.sh" >&2; exit 1; }

if [ "${KELVANE_ARM64_MOUNTED:-}" != "$root" ]; then
  exec unshare --mount --propagation private -- env KELVANE_ARM64_MOUNTED="$root" "$0" "$root" "$@"
fi
mapfile -t own <"$root/.own-folders"
for folder in /*/; do
  name="$(basename "$folder")"
  # The emulator keeps its own view of the kernel's folders.
  case "$name" in proc | sys | run | lost+found) continue ;; esac
  [[ " ${own[*]} " == *" $name "* ]] && continue
  mkdir -p "$root/$name"
  mount --rbind "/$name" "$root/$name"
done
exec "$@"
