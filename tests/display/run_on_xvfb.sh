#!/bin/bash
# Runs a test program on a display of its own: xvfb-run starts Xvfb on a free
# display number and stops it afterwards. Exit 77 (skipped) without xvfb-run.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run が見つからないため、実際の画面でのキー操作の試験を飛ばします (no xvfb-run)" >&2
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
