#!/usr/bin/env bash
# The menu entry and the software-centre description pass the checkers made for them.
# Usage: validate.sh FILE.desktop FILE.metainfo.xml   (exit 77 = skipped: a checker is missing)
set -u
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || exit 77
status=0
desktop-file-validate "$1" || status=1
# Offline: the screenshot's web address is not fetched.
appstreamcli validate --no-net --explain "$2" || status=1
exit $status
