# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts of tests/install (sourced): named checks and their
# tally, and the validators of the desktop files.
#   check "what" COMMAND...   runs COMMAND, prints ok: or FAIL: with `what`
#   finish NAME               prints "NAME: N passed, N failed"; fails on any FAIL
#   end_once_started PID      ends the program once its $work/stderr says it started

failures=0
checks=0

# The program PID runs without a display, its stderr in $work/stderr. A
# start that succeeds says so there and is then ended, with `status` 0;
# else `status` is its exit status.
end_once_started() {
  local pid=$1 i
  for i in $(seq 600); do
    if grep -qF "起動しました(画面なし)" "$work/stderr" 2>/dev/null; then
      kill -TERM "$pid"
      wait "$pid" || true
      status=0
      return
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null && echo "      the program neither started nor ended within 30 s"
  status=0
  wait "$pid" || status=$?
}

check() {
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok:   $what"
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

finish() {
  echo "$1: $((checks - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# The validators must be there: scripts/install-deps.sh installs them.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "FAIL: $tool is not installed (run scripts/install-deps.sh)"
      exit 1
    }
  done
}

# What AppStream reports that the README explains: the id "karuvel" is not a
# reverse domain name, since the project has no domain of its own. Anything
# else, a warning included, fails.
appstream_known=(--override=cid-desktopapp-is-not-rdns=info)

# Prints the validator's findings, indented; true when it passed.
indented() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [ -z "$output" ] || printf '%s\n' "$output" | sed 's/^/      /'
  return "$status"
}

metainfo_is_valid() { indented appstreamcli validate --no-net "${appstream_known[@]}" "$1"; }

# The metainfo of an installed root (ROOT/usr/share/...) together with the
# desktop entry that its launchable names.
metainfo_tree_is_valid() { indented appstreamcli validate-tree --no-net "${appstream_known[@]}" "$1"; }

desktop_entry_is_valid() { indented desktop-file-validate "$1"; }
