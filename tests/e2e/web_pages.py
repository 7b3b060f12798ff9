"""The site's pages in headless Chromium, against the headless front end.

web_pages.py SITE SHOTS: SHOTS holds the headless runs' screenshots
(zandole/*.png, ledgerly/*.png) of the moments the pages are taken to; each
key is pressed once the page shows the picture the headless run showed then.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import browser  # noqa: E402

site_dir, shots = sys.argv[1], sys.argv[2]
failures = []

FRAMES = "Number(document.getElementById('screen').dataset.frames || 0)"
# The well of the playing screen, where the first card falls on its own time.
WELL = range(190, 475)
# A screen may empty the keyboard just after it is drawn, before it waits.
SETTLE = 0.3


class Lost(Exception):
    pass


def shows(page, shot, what, keep=lambda x, y: True):
    count = page.wait_for_picture(browser.read_png(os.path.join(shots, shot)), what, keep)
    if count != 0:
        raise Lost("%s: %s pixels differ from the headless %s" %
                   (what, "the size" if count < 0 else count, shot))
    time.sleep(SETTLE)


def zandole(page, url):
    page.open(url + "zandole.html")
    shows(page, "zandole/title.png", "the title")
    for key, shot, what in (("Space", "notice.png", "the notice"),
                            ("Space", "empty.png", "the empty playing screen"),
                            ("F4", "question.png", "the question for the type of game"),
                            ("1", "prompt.png", "the type of game entered")):
        page.press(key)
        shows(page, "zandole/" + shot, what)
    page.press("Enter")
    shows(page, "zandole/playing.png", "the playing screen beside the well",
          lambda x, y: x not in WELL)


STORED = ("(() => { try { return Array.from(Module.FS.readFile('/home/web/ledgerly/HOUSE.LDG')); }"
          " catch (e) { return null; } })()")


def ledgerly(page, url):
    page.open(url + "ledgerly.html")
    shows(page, "ledgerly/opening.png", "the opening screen")
    page.press("Space")
    shows(page, "ledgerly/notice.png", "the notice")
    page.press("Space")
    shows(page, "ledgerly/menu.png", "the menu")
    page.press("F4")
    time.sleep(1)
    page.press("Tab")
    for letter in "HOUSE":
        page.press(letter)
    page.press("Enter")
    shows(page, "ledgerly/saved.png", "the menu after the save")
    saved = page.evaluate(STORED)
    if saved is None:
        raise Lost("HOUSE.LDG is not among the page's files")
    # The storage is written in the background; a write begun after the save has it.
    writes = page.evaluate("Module.vistrelStorage.saved")
    page.wait_for("Module.vistrelStorage.saved > %d && !Module.vistrelStorage.busy" % writes,
                  "the browser's storage to be written", 20)
    page.reload()
    page.wait_for(FRAMES + " > 0", "ledgerly's first picture after the reload")
    if page.evaluate(STORED) != saved:
        raise Lost("HOUSE.LDG is not in the browser's storage after a reload")
    page.wait_for("Array.from(document.getElementById('files').options, o => o.value)"
                  ".includes('HOUSE.LDG')", "HOUSE.LDG in the list of files to download", 10)
    shows(page, "ledgerly/opening.png", "the opening screen after the reload")


def main():
    site = browser.Site(site_dir)
    try:
        page = browser.Browser()
    except browser.Failure as failure:
        site.close()
        print("FAIL:", failure)
        return 1
    try:
        for test in (zandole, ledgerly):
            try:
                test(page, site.url)
            except (browser.Failure, Lost) as failure:
                failures.append("%s: %s" % (test.__name__, failure))
    finally:
        page.close()
        site.close()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
