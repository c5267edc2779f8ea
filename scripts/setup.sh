#!/usr/bin/env bash
# Installs the Debian packages of the lists named that are not yet installed; quiet when none is
# missing, safe to run again.
#
#   scripts/setup.sh [LIST...]     LIST: game (scripts/packages-game.txt, the default) or test
#                                  (scripts/packages-test.txt); the test command names both
#
# As root it runs apt-get itself, otherwise through sudo. Without sudo it prints one line with the
# missing packages and the command that installs them as root, and exits 1.
# Only bash's builtins and dpkg-query, id, sudo and apt-get are used, so tests/scripts runs it with
# stand-ins of those four on PATH.
set -euo pipefail
case $0 in
  */*) here=$(cd "${0%/*}" && pwd) ;;
  *) here=$PWD ;;
esac
[ $# -gt 0 ] || set -- game

# Installed also while its triggers are pending or awaited (dpkg runs them later, or is running
# them now in another install); half-installed, unpacked, half-configured or only config files
# left is not. dpkg-query prints one record per architecture the package is known for.
package_installed() {
  local records abbrev status
  records=$(dpkg-query -W -f='${db:Status-Abbrev}|${Status}\n' "$1" 2>/dev/null) || true
  while IFS='|' read -r abbrev status; do
    case ${abbrev:1:1} in i | t | W) return 0 ;; esac
    case ${status##* } in installed | triggers-pending | triggers-awaited) return 0 ;; esac
  done <<<"$records"
  return 1
}

missing=()
for list in "$@"; do
  case $list in
    game | test) file=$here/packages-$list.txt ;;
    *)
      echo "setup.sh: unknown package list \"$list\" (game or test)" >&2
      exit 2
      ;;
  esac
  while read -r pkg _ || [ -n "${pkg:-}" ]; do
    pkg=${pkg%%#*}
    [ -n "$pkg" ] || continue
    package_installed "$pkg" || missing+=("$pkg")
  done <"$file"
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The lock timeout lets apt wait for another install that is still running instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
  export DEBIAN_FRONTEND=noninteractive
elif command -v sudo >/dev/null; then
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)  # sudo resets the environment
else
  echo "setup.sh: missing Debian packages: ${missing[*]}; there is no sudo, so install them as root:" \
    "su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
  exit 1
fi
echo "== Installing the missing Debian packages with apt-get (a minute or two): ${missing[*]}"
"${as_root[@]}" "${apt[@]}" update -qq
"${as_root[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
