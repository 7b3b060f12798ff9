"""The site's pages in headless Chromium, against the headless front end.

web_pages.py SITE WORK: WORK holds the headless runs' screenshots
(zandole/*.png, ledgerly/*.png) of the moments the pages are taken to, and
the headless calculator's files (ledgerly/HOUSE.LDG, which the page uploads,
and the printout, report and data file it made: printed.prn, LEDGERLY.RPT,
SAVED.LDG); each key is pressed
once the page shows the picture the headless run showed then. The page's
downloads go to WORK/downloads.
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


# Counts the blocks of sound the page hands to Web Audio that are not silent.
COUNT_SOUND = """(() => {
    window.soundBlocks = 0;
    const play = VistrelWeb.play;
    VistrelWeb.play = (samples, rate, at) => {
      if (samples.some(s => s !== 0)) window.soundBlocks++;
      return play(samples, rate, at);
    };
})()"""


# The page put aside or back, as the browser tells it.
VISIBILITY = """(() => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});
    document.dispatchEvent(new Event('visibilitychange'));
})()"""


def press_and_settle(page, key, what):
    """Presses a key and waits until the picture has changed and then stayed
    the same a while: for screens that show what differs between runs (the
    directory in a file dialog)."""
    before = page.picture()
    page.press(key)
    deadline = time.time() + 30
    while browser.differences(page.picture(), before) == 0:
        if time.time() > deadline:
            raise Lost("%s did not come with %s" % (what, key))
        time.sleep(0.1)
    last = page.picture()
    while True:
        time.sleep(SETTLE)
        now = page.picture()
        if browser.differences(now, last) == 0:
            return
        if time.time() > deadline:
            raise Lost("%s kept changing" % what)
        last = now


def zandole(page, url):
    page.open(url + "zandole.html")
    shows(page, "zandole/title.png", "the title")
    page.evaluate(COUNT_SOUND)
    for key, shot, what in (("Space", "notice.png", "the notice"),
                            ("Space", "empty.png", "the empty playing screen")):
        page.press(key)
        shows(page, "zandole/" + shot, what)
    page.click("left", 120, 87)
    shows(page, "zandole/help.png", "the help, opened with the mouse")
    page.click("right", 120, 87)
    shows(page, "zandole/empty.png", "the playing screen after the help")
    for key, shot, what in (("F4", "question.png", "the question for the type of game"),
                            ("1", "prompt.png", "the type of game entered")):
        page.press(key)
        shows(page, "zandole/" + shot, what)
    page.press("Enter")
    shows(page, "zandole/playing.png", "the playing screen beside the well",
          lambda x, y: x not in WELL)
    page.wait_for("window.soundBlocks > 0", "the game's sound on Web Audio", 10)
    # The Pause key, and a page put aside, hold the game: the card stops
    # falling (under the "Paused" mark after the key), and falls on after the
    # next key, or once the page is back.
    for what, again, hold, release in (
            ("after the Pause key", "after the next key", lambda: page.press("Pause"),
             lambda: page.press("Space")),
            ("while the page was hidden", "once the page was shown again",
             lambda: page.evaluate(VISIBILITY % "hidden"),
             lambda: page.evaluate(VISIBILITY % "visible"))):
        hold()
        time.sleep(0.5)
        held = page.picture()
        time.sleep(2)
        if browser.differences(page.picture(), held) != 0:
            failures.append("zandole: the game went on " + what)
        release()
        deadline = time.time() + 10
        while browser.differences(page.picture(), held) == 0:
            if time.time() > deadline:
                raise Lost("the game did not go on " + again)
            time.sleep(0.1)


def wait_for_file(path, seconds=10):
    """The bytes of a download once it is complete; None if it does not come."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.1)
    return None


def zandole_switch(page, url):
    """The program's switches come from the page's address."""
    page.open(url + "zandole.html?/C")
    shows(page, "zandole-cga/title.png", "the title in CGA colours")


def stored(name, program="ledgerly"):
    """JavaScript for the bytes of PROGRAM's file NAME in the page, or null."""
    return ("(() => { try { return Array.from(Module.FS.readFile('/home/web/%s/%s')); }"
            " catch (e) { return null; } })()" % (program, name))


def kept_after_reload(page, program, name, headless):
    """PROGRAM's file NAME is among the page's files with the bytes of the
    headless run's file HEADLESS, and once the storage has been written, still
    there after a reload. Returns its bytes as the page holds them."""
    with open(os.path.join(shots, headless), "rb") as f:
        wanted = list(f.read())
    made = page.evaluate(stored(name, program))
    if made != wanted:
        raise Lost("%s is not among the page's files as the headless run made it" % name)
    # The storage is written in the background, once files changed; then
    # nothing is left to write.
    page.wait_for("!Module.vistrelStorage.changed && !Module.vistrelStorage.busy",
                  "the browser's storage to be written", 20)
    page.reload()
    page.wait_for(FRAMES + " > 0", "%s's first picture after the reload" % program)
    if page.evaluate(stored(name, program)) != made:
        raise Lost("%s is not in the browser's storage after a reload" % name)
    return made


def name_in_dialog(page, key, what, name):
    """Opens a file dialog with KEY and enters NAME in its name field."""
    press_and_settle(page, key, what)
    page.press("Tab")
    for letter in name:
        page.press(letter)
    page.press("Enter")


def zandole_scores(page, url):
    """The high-score file the game writes as it ends stays in the browser's
    storage: after a reload it is there before the game has written anything."""
    page.open(url + "zandole.html")
    shows(page, "zandole/title.png", "the title")
    for key, shot, what in (("Space", "zandole/notice.png", "the notice"),
                            ("Space", "zandole/empty.png", "the empty playing screen"),
                            ("Esc", "zandole-quit/quit.png", "the question whether to quit")):
        page.press(key)
        shows(page, shot, what)
    page.press("y")
    page.wait_for("document.body.dataset.ended === '0'", "zandole to end with status 0", 10)
    kept_after_reload(page, "zandole", "ZANDOLE.CFG", "zandole-quit/game/ZANDOLE.CFG")


def ledgerly(page, url):
    page.open(url + "ledgerly.html")
    shows(page, "ledgerly/opening.png", "the opening screen")
    page.press("Space")
    shows(page, "ledgerly/notice.png", "the notice")
    page.press("Space")
    shows(page, "ledgerly/menu.png", "the menu")

    # A file from the user's disk comes under its DOS name, and loads.
    upload = os.path.join(shots, "house.ldg")
    with open(os.path.join(shots, "ledgerly", "HOUSE.LDG"), "rb") as source, \
            open(upload, "wb") as target:
        house = source.read()
        target.write(house)
    page.choose_file("#upload-file", upload)
    page.wait_for(stored("HOUSE.LDG") + " !== null", "the uploaded HOUSE.LDG", 10)
    if bytes(page.evaluate(stored("HOUSE.LDG"))) != house:
        failures.append("ledgerly: the uploaded HOUSE.LDG differs from the file chosen")
    name_in_dialog(page, "F3", "the dialog to load a file", "HOUSE")
    shows(page, "ledgerly/loaded.png", "the menu with HOUSE.LDG loaded")

    for key, shot, what in (("n", "analysis.png", "the analysis"),
                            ("F5", "where.png", "the question where to print"),
                            ("p", "ready.png", "the printer prompt"),
                            ("o", "printed.png", "the analysis once printed")):
        page.press(key)
        shows(page, "ledgerly/" + shot, what)
    printout = wait_for_file(os.path.join(shots, "downloads", "printout.txt"))
    with open(os.path.join(shots, "ledgerly", "printed.prn"), "rb") as f:
        wanted = f.read().decode("cp437")
    if printout is None:
        failures.append("ledgerly: the printout was not downloaded")
    elif printout.decode("utf-8") != wanted:
        failures.append("ledgerly: the printout differs from the headless run's")
    # The report file comes as a download once written.
    page.press("F5")
    shows(page, "ledgerly/where.png", "the question where to print, again")
    press_and_settle(page, "d", "the dialog to print to a file")
    page.press("Alt-s")
    shows(page, "ledgerly/reported.png", "the analysis once written to a file")
    with open(os.path.join(shots, "ledgerly", "LEDGERLY.RPT"), "rb") as f:
        if wait_for_file(os.path.join(shots, "downloads", "LEDGERLY.RPT")) != f.read():
            failures.append("ledgerly: the downloaded LEDGERLY.RPT differs from the headless one")

    press_and_settle(page, "Esc", "the menu after the analysis")
    name_in_dialog(page, "F4", "the dialog to save a file", "SAVED")
    shows(page, "ledgerly/saved.png", "the menu after the save")
    saved = kept_after_reload(page, "ledgerly", "SAVED.LDG", "ledgerly/SAVED.LDG")
    page.wait_for("Array.from(document.getElementById('files').options, o => o.value)"
                  ".includes('SAVED.LDG')", "SAVED.LDG in the list of files to download", 10)
    page.evaluate("document.getElementById('files').value = 'SAVED.LDG';"
                  "document.getElementById('download').click()")
    if wait_for_file(os.path.join(shots, "downloads", "SAVED.LDG")) != bytes(saved):
        failures.append("ledgerly: the downloaded SAVED.LDG differs from the one saved")
    shows(page, "ledgerly/opening.png", "the opening screen after the reload")
    page.press("Space")
    shows(page, "ledgerly/notice.png", "the notice after the reload")
    page.press("Space")
    shows(page, "ledgerly/menu.png", "the menu after the reload")
    press_and_settle(page, "q", "the question whether to quit")
    page.press("y")
    page.wait_for("document.body.dataset.ended === '0'", "ledgerly to end with status 0", 10)


def main():
    site = browser.Site(site_dir)
    try:
        page = browser.Browser(downloads=os.path.join(shots, "downloads"))
    except browser.Failure as failure:
        site.close()
        print("FAIL:", failure)
        return 1
    try:
        for test in (zandole, zandole_switch, zandole_scores, ledgerly):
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
