#!/usr/bin/env bash
# The site in headless Chromium (tests/e2e/web_pages.py): zandole's title, its
# help opened with the mouse and its prompt for the type of game over the
# playing screen, pixel for pixel as the headless front end shows them, then
# the playing screen, its sound, and the game held by Pause and while the page
# is hidden; the CGA title when the page's address gives the switch /C; the
# high-score file the game writes when it ends, still there after a reload;
# ledgerly's menu, a data file uploaded and loaded, its analysis printed and
# written to a report file, each a download that holds what the headless run
# printed and wrote, and a data file it saves that is still in the browser's
# storage after a reload, where the page then lists it for download.
# The site is the one ./test builds (tools/web.sh), or $VISTREL_WEB_SITE.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
site=${VISTREL_WEB_SITE:-$source_dir/build-web/site}
if [ ! -f "$site/zandole.html" ] || ! command -v chromium >/dev/null; then
  echo "no site at $site, or no chromium: build it with tools/web.sh"
  exit 77
fi
scripts="$source_dir/tests/e2e/web_pages"
headless_ends 3 -C "$work/zandole" "$zandole" "$scripts/zandole.script" --dir "$work/zandole/game"
headless_ends 3 -C "$work/zandole-cga" "$zandole" "$scripts/zandole.script" \
  --dir "$work/zandole-cga/game" /C
headless_ends 0 -C "$work/zandole-quit" "$zandole" "$scripts/zandole-quit.script" \
  --dir "$work/zandole-quit/game"
mkdir -p "$work/ledgerly"
cp "$source_dir/tests/e2e/calc_files/house.expected.ldg" "$work/ledgerly/HOUSE.LDG"
headless_ends 3 -C "$work/ledgerly" "$ledgerly" "$scripts/ledgerly.script" --printer printed.prn
/usr/bin/python3 "$source_dir/tests/e2e/web_pages.py" "$site" "$work" || fail "the pages"
finish
