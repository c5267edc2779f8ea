#!/usr/bin/env bash
# Runs scripts/setup.sh with only stand-ins of dpkg-query, id, sudo and apt-get on PATH: the package
# states it reads, whether it installs, as whom, and what it says when it cannot.
#
#   tests/scripts/setup_test.sh SETUP_SH
set -uo pipefail
setup=${1:?path of scripts/setup.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A call of the real apt-get or sudo by its path would escape the stand-ins.
if grep -nE '/(usr/)?s?bin/(apt-get|apt|sudo|dpkg-query)' "$setup"; then
  echo "FAIL: $setup names a system command by its path; the stand-ins would not catch it"
  exit 1
fi

# The stand-ins. dpkg-query answers from $STUB_TABLE, lines "package|abbreviated status|status"
# (several lines for several architectures; status "absent" for a package dpkg does not know);
# a package not in the table is installed. sudo and apt-get write what they were asked to $STUB_LOG.
make_stubs() {
  local dir=$1 sudo=$2
  mkdir -p "$dir"
  cat >"$dir/dpkg-query" <<STUB
#!$BASH
format= next= pkgs=()
for arg; do
  if [ -n "\$next" ]; then format=\$arg next=; continue; fi
  case \$arg in
    -W | --show) ;;
    -f | --showformat) next=1 ;;
    -f=* | --showformat=*) format=\${arg#*=} ;;
    -*) echo "dpkg-query stand-in: unexpected option \$arg" >&2; exit 2 ;;
    *) pkgs+=("\$arg") ;;
  esac
done
status=0
for pkg in "\${pkgs[@]}"; do
  rows=()
  while IFS= read -r row; do [ "\${row%%|*}" = "\$pkg" ] && rows+=("\${row#*|}"); done <"\$STUB_TABLE"
  [ \${#rows[@]} -gt 0 ] || rows=("ii |install ok installed")
  for row in "\${rows[@]}"; do
    abbrev=\${row%%|*} state=\${row#*|}
    if [ "\$state" = absent ]; then
      echo "dpkg-query: no packages found matching \$pkg" >&2
      status=1
      continue
    fi
    out=\${format//'\${db:Status-Abbrev}'/\$abbrev}
    out=\${out//'\${Status}'/\$state}
    printf '%b' "\$out"
  done
done
exit \$status
STUB
  cat >"$dir/id" <<STUB
#!$BASH
[ "\$1" = -u ] && echo "\$STUB_UID"
STUB
  cat >"$dir/apt-get" <<STUB
#!$BASH
echo "apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >>"\$STUB_LOG"
exit "\${STUB_APT_STATUS:-0}"
STUB
  if [ "$sudo" = sudo ]; then
    cat >"$dir/sudo" <<STUB
#!$BASH
echo "sudo \$*" >>"\$STUB_LOG"
while [[ \$1 == *=* ]]; do export "\$1"; shift; done
exec "\$@"
STUB
  fi
  chmod +x "$dir"/*
}
make_stubs "$work/with-sudo" sudo
make_stubs "$work/without-sudo" none

# check NAME UID SUDO STATUS EXPECTED_LOG EXPECTED_STDERR_PATTERN LISTS [TABLE_ROW...]
#   UID: what id -u says; SUDO: sudo or none; STATUS: setup.sh's exit status; EXPECTED_LOG: the
#   calls of sudo and apt-get, one per line, "" for none; EXPECTED_STDERR_PATTERN: a bash pattern
#   that the one line on stderr must match, "" for no output at all. Stdout is not checked when
#   something was installed (setup.sh says what it installs).
check() {
  local name=$1 uid=$2 sudo=$3 status=$4 log=$5 err=$6 lists=$7
  shift 7
  local dir=$work/case
  rm -rf "$dir" && mkdir -p "$dir"
  printf '%s\n' "$@" >"$dir/table"
  : >"$dir/log"
  # shellcheck disable=SC2086  # LISTS is split into setup.sh's arguments
  PATH=$work/$([ "$sudo" = sudo ] && echo with-sudo || echo without-sudo) STUB_TABLE=$dir/table \
    STUB_LOG=$dir/log STUB_UID=$uid STUB_APT_STATUS=${STUB_APT_STATUS:-0} \
    "$BASH" "$setup" $lists >"$dir/out" 2>"$dir/err"
  local got=$? problems=()
  [ "$got" = "$status" ] || problems+=("exit status $got, expected $status")
  local got_log
  got_log=$(<"$dir/log")
  [ "$got_log" = "$log" ] || problems+=("calls:"$'\n'"$got_log"$'\n'"expected:"$'\n'"$log")
  if [ -z "$err" ]; then
    [ ! -s "$dir/err" ] || problems+=("stderr: $(<"$dir/err")")
    [ -n "$log" ] || [ ! -s "$dir/out" ] || problems+=("stdout: $(<"$dir/out")")
  else
    local lines
    lines=$(wc -l <"$dir/err")
    # shellcheck disable=SC2053  # the expectation is a pattern
    [ "$lines" = 1 ] && [[ $(<"$dir/err") == $err ]] || problems+=("stderr ($lines lines): $(<"$dir/err")")
    [ ! -s "$dir/out" ] || problems+=("stdout: $(<"$dir/out")")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name"
    printf '  %s\n' "${problems[@]}"
    failures=$((failures + 1))
  fi
}

lock='-o DPkg::Lock::Timeout=600'
root_install() {  # the calls of a root install of the packages named
  printf 'apt-get %s update -qq [DEBIAN_FRONTEND=noninteractive]\n' "$lock"
  printf 'apt-get %s install -y -qq --no-install-recommends %s [DEBIAN_FRONTEND=noninteractive]' "$lock" "$*"
}
sudo_install() {
  printf 'sudo DEBIAN_FRONTEND=noninteractive apt-get %s update -qq\n' "$lock"
  printf 'apt-get %s update -qq [DEBIAN_FRONTEND=noninteractive]\n' "$lock"
  printf 'sudo DEBIAN_FRONTEND=noninteractive apt-get %s install -y -qq --no-install-recommends %s\n' "$lock" "$*"
  printf 'apt-get %s install -y -qq --no-install-recommends %s [DEBIAN_FRONTEND=noninteractive]' "$lock" "$*"
}

# Nothing missing: nothing installed, nothing said, as root or not, whatever dpkg is doing.
check "all installed, root" 0 sudo 0 "" "" "game test"
check "all installed, no root and no sudo" 1000 none 0 "" "" "game test"
check "triggers pending and awaited count as installed" 0 sudo 0 "" "" "game test" \
  "cmake|it |install ok triggers-pending" "g++|iW |install ok triggers-awaited" \
  "xvfb|it |install ok triggers-pending"
check "installed for one of two architectures" 0 sudo 0 "" "" game \
  "libsdl2-mixer-dev|un |unknown ok not-installed" "libsdl2-mixer-dev|ii |install ok installed"
check "held packages are installed" 0 sudo 0 "" "" game "cmake|hi |hold ok installed"

# Every state short of installed is missing, and only that package is installed.
for state in "iH |install ok half-installed" "iHR|install reinstreq half-installed" \
  "rc |deinstall ok config-files" "un |unknown ok not-installed" "iU |install ok unpacked" \
  "iF |install ok half-configured" "pn |purge ok not-installed" "|absent"; do
  check "cmake ${state#*|} is missing, root installs it" 0 sudo 0 "$(root_install cmake)" "" game "cmake|$state"
done
check "two missing, root installs both in list order" 0 none 0 "$(root_install g++ cmake)" "" game \
  "cmake|un |unknown ok not-installed" "g++|rc |deinstall ok config-files"

# Without root: through sudo when there is one, else one line with the command for root.
check "missing without root, with sudo" 1000 sudo 0 "$(sudo_install ninja-build)" "" game \
  "ninja-build|un |unknown ok not-installed"
check "missing without root and without sudo" 1000 none 1 "" \
  "setup.sh: missing Debian packages: ninja-build xvfb;*su -c 'apt-get update && apt-get install -y --no-install-recommends ninja-build xvfb'" \
  "game test" "ninja-build|un |unknown ok not-installed" "xvfb||absent"

# The lists: the game's alone by default, the test list's packages only when it is named.
check "a test package is not the game's" 0 sudo 0 "" "" game "libgtest-dev|un |unknown ok not-installed"
check "no list named is the game's" 0 sudo 0 "$(root_install qt6-base-dev)" "" "" \
  "qt6-base-dev|un |unknown ok not-installed" "libgtest-dev|un |unknown ok not-installed"
check "the test list named too" 0 sudo 0 "$(root_install libgtest-dev)" "" "game test" \
  "libgtest-dev|un |unknown ok not-installed"
check "an unknown list is refused" 0 sudo 2 "" 'setup.sh: unknown package list "tests"*' "game tests"

# A failed install fails the setup.
STUB_APT_STATUS=100 check "apt-get fails" 0 sudo 100 \
  "apt-get $lock update -qq [DEBIAN_FRONTEND=noninteractive]" "" game "cmake|un |unknown ok not-installed"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
