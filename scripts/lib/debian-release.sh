# shellcheck shell=bash
# Sourced: this system's Debian release and its apt entries for that release, for the
# scripts that fetch Debian's packages of the same release (the ARM64 toolchain's
# sources, the arm64 root). An entry belongs to the release when its Release file says
# so, however the entry names its suite ("bookworm", "stable", "bookworm-updates").

# debian_release: the system's release codename, from /etc/os-release.
debian_release() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || { echo "/etc/os-release names no release codename (VERSION_CODENAME)" >&2; return 1; }
  echo "$codename"
}

# debian_release_targets <codename> <format>: the system's binary package indexes of
# that release and its -updates and -security suites, each as apt-get indextargets
# formats it. Updates the system's lists once when they know of none.
debian_release_targets() {
  local codename=$1 format=$2 found
  found="$(debian_release_targets_known "$codename" "$format")"
  if [ -z "$found" ]; then
    apt-get update -qq >&2
    found="$(debian_release_targets_known "$codename" "$format")"
  fi
  [ -n "$found" ] || { echo "no apt source of this system is for $codename" >&2; return 1; }
  echo "$found"
}

debian_release_targets_known() {
  local codename=$1 format=$2 target_codename line
  apt-get indextargets --format "\$(CODENAME) $format" 'Created-By: Packages' |
    while read -r target_codename line; do
      case "$target_codename" in "$codename" | "$codename"-*) echo "$line" ;; esac
    done | sort -u
}

# debian_release_mirror <codename>: the archive that the system takes the release's
# own suite from.
debian_release_mirror() {
  debian_release_targets "$1" "\$(CODENAME) \$(REPO_URI)" | awk -v c="$1" '$1 == c { print $2; exit }'
}

# debian_private_apt <folder> <codename> <type> [<architecture>]: apt state of its own
# in <folder> whose sources are the system's entries for the release with their type
# changed to <type> (deb-src for source packages), for <architecture> (the system's by
# default); the system's apt sources and lists stay as they are. Sets the array
# debian_apt_options for apt-get and apt-cache, and updates the lists.
debian_private_apt() {
  local folder=$1 codename=$2 type=$3 architecture=${4:-} entry file number
  mkdir -p "$folder/lists/partial"
  : >"$folder/sources.list"
  while read -r entry; do
    file="${entry%:*}"
    number="${entry##*:}"
    case "$file" in
      *.sources)
        # The entry's stanza, its type changed; no architecture of its own.
        awk -v n="$number" -v t="$type" '
          /^[[:space:]]*$/ { if (seen) stanza++; seen = 0; next }
          { seen = 1 }
          stanza == n - 1 && /^Types:/ { print "Types: " t; next }
          stanza == n - 1 && !/^Architectures:/ { print }' "$file" >"$folder/entry-$(basename "$file")-$number.sources"
        ;;
      *) sed -n "${number}s/^[[:space:]]*deb[[:space:]]/$type /p" "$file" >>"$folder/sources.list" ;;
    esac
  done < <(debian_release_targets "$codename" "\$(SOURCESENTRY)")
  debian_apt_options=(-o "Dir::Etc::SourceList=$folder/sources.list" -o "Dir::Etc::SourceParts=$folder"
                      -o "Dir::State::Lists=$folder/lists" -o "Dir::State::status=/dev/null"
                      -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
  if [ -n "$architecture" ]; then
    debian_apt_options+=(-o "APT::Architecture=$architecture" -o "APT::Architectures=$architecture")
  fi
  apt-get "${debian_apt_options[@]}" update -qq >&2
}
