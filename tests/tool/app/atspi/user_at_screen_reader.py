"""A user who reads the program as a screen reader reads it (AT-SPI) and
types on the keyboard (xdotool on the X display the keys come from).

Run by session.sh with the program already started; reads everything
through the accessibility bus and ends the program with Admin > Exit:
- the main window, its menu items named without their '&';
- "BootP Parameters": each edit named after its label, the buttons after
  their text;
- the refusal rows: the focus on each edit and on Go, each
  field refused in turn; the box's text readable, the dialog's controls not
  disabled while it is open and a key then changes nothing, after it the
  focused control is the one that had the focus, every edit holds its text,
  and the next key goes to that control;
- F1 after the boxes opens the About box, whose lines are readable.

    user_at_screen_reader.py [--no-clicks] [--screenshot FILE]

--no-clicks leaves out the click on the blocked dialog (a display whose
screen positions the program cannot know, as under Wayland). --screenshot
takes a picture of the whole display with the dialog open, for the README.
Prints one line per check that failed and a closing count; exit status 1
when any failed.
"""

import json
import os
import subprocess
import sys
import time

import pyatspi

# The texts and rows of the C++ tests (tests/support/ExpectedTexts.h,
# DialogFields.h, tests/tool/app/RefusalRows.h), written out by the build.
with open(os.environ["TARVELO_EXPECTED_ROWS"], encoding="utf-8") as rows:
    EXPECTED = json.load(rows)

APP_NAME = "tarvelo"
FRAME_TITLE = EXPECTED["frameTitle"]
DIALOG_TITLE = "BootP Parameters"
ABOUT_TITLE = EXPECTED["aboutTitle"]
MENU_ITEMS = ["Admin", "Configure", "Verify", "Exit"]
ABOUT_LINES = EXPECTED["aboutLines"]

# The edits in tab order, by the names their labels give them.
EDITS = EXPECTED["edits"]
IP = EDITS[0]
GO, CANCEL = "Go", "Cancel"

FOCUS_ROWS = EDITS + [GO]
# A text in each field, exactly one of them refused, and the box Go shows
# for it; one row for each field, in the order Go reads them.
REFUSALS = [(row["field"], row["texts"], row["message"]) for row in EXPECTED["refusals"]]

WAIT_SECONDS = 30  # only a fault makes a wait this long
KEY_WAIT_SECONDS = 10  # for a key's effect; bounded lower, so that the rows go on after a fault
# A key (and click) that must change nothing leaves no state to wait for:
# only this short time is given for it to be taken in before the texts are
# read.
NOTHING_HAPPENS_SECONDS = 0.3

failures = []
checks = 0


class Stop(Exception):
    """A check the rest cannot go on without failed."""


def check(ok, what):
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return ok


def require(ok, what):
    if not check(ok, what):
        raise Stop(what)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def wait_for(look, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = look()
        except Exception:  # an object that went away while being read
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def has(acc, state):
    return acc.getState().contains(state)


def descendants(acc, depth=0):
    if acc is None or depth > 10:
        return
    yield acc
    for i in range(acc.childCount):
        yield from descendants(acc.getChildAtIndex(i), depth + 1)


def the_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP_NAME:
            return app
    return None


def window(role, name, showing=True):
    app = the_app()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getRole() == role and w.name == name and (not showing or has(w, pyatspi.STATE_SHOWING)):
            return w
    return None


def open_box():
    """The message box that is showing, if any: a window of the program that
    is neither the frame nor one of its dialogs."""
    app = the_app()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None or w.name in (FRAME_TITLE, DIALOG_TITLE, ABOUT_TITLE):
            continue
        if w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and has(w, pyatspi.STATE_SHOWING):
            return w
    return None


def labels_of(acc):
    return [a.name for a in descendants(acc) if a.getRole() == pyatspi.ROLE_LABEL]


def controls(dialog):
    """The dialog's edits and buttons by name."""
    found = {}
    for a in descendants(dialog):
        if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON):
            found.setdefault(a.name, a)
    return found


def text_of(edit):
    t = edit.queryText()
    return t.getText(0, t.characterCount)


def texts(dialog_controls):
    return {name: text_of(dialog_controls[name]) for name in EDITS}


def focused(dialog):
    for a in descendants(dialog):
        if has(a, pyatspi.STATE_FOCUSED):
            return a
    return None


def focused_name(dialog):
    a = focused(dialog)
    return a.name if a is not None else None


def show(t):
    return " ".join("%s%s" % (name, t.get(name)) for name in EDITS)


def open_admin_menu(where=""):
    """Alt+A, typed once the main window is active (a compositor gives it the
    keyboard again a moment after a dialog of it is gone), and waited for
    until the menu shows its items."""
    check(wait_for(lambda: has(window(pyatspi.ROLE_FRAME, FRAME_TITLE), pyatspi.STATE_ACTIVE)),
          where + "the main window is not active before Alt+A")
    # Held until the menu shows: Weston ends a menu's grab at once when the
    # keys' release reached it before the menu asked for the grab, which a
    # busy machine makes likely.
    subprocess.run(["xdotool", "keydown", "alt+a"], check=True)
    check(wait_for(lambda: any(a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == "Configure" and
                               has(a, pyatspi.STATE_SHOWING)
                               for a in descendants(window(pyatspi.ROLE_FRAME, FRAME_TITLE)))),
          where + "Alt+A showed no menu (the focus on %r)" % focused_name(window(pyatspi.ROLE_FRAME, FRAME_TITLE)))
    subprocess.run(["xdotool", "keyup", "alt+a"], check=True)


def open_configure(where=""):
    open_admin_menu(where)
    key("c")
    return wait_for(lambda: window(pyatspi.ROLE_DIALOG, DIALOG_TITLE))


def click(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def refusal_row(focus, field, typed, message, clicks):
    where = "focus on %s, %s refused: " % (focus, field)
    dialog = open_configure(where)
    require(dialog is not None, where + "Admin > Configure opened no \"%s\"" % DIALOG_TITLE)
    c = controls(dialog)
    for name in EDITS:
        c[name].queryEditableText().setTextContents(typed[name])
    c[focus].queryComponent().grabFocus()
    check(wait_for(lambda: focused_name(dialog) == focus), where + "the control never had the focus")
    if focus != GO:
        c[focus].queryText().setCaretOffset(len(typed[focus]))
    key("Return")

    box = wait_for(open_box)
    require(box is not None, where + "Enter showed no box")
    check(message in labels_of(box), where + "the box reads %r, not %r" % (labels_of(box), message))
    for name, control in controls(dialog).items():
        check(has(control, pyatspi.STATE_ENABLED) and has(control, pyatspi.STATE_SENSITIVE),
              where + "%r is disabled while the box is open" % name)
    # The user's key (and click) meanwhile: none reaches the dialog.
    key("Z")
    if clicks:
        click(c[CANCEL])
    time.sleep(NOTHING_HAPPENS_SECONDS)  # they must change nothing
    check(texts(c) == typed, where + "a key under the box changed the dialog: " + show(texts(c)))
    check(window(pyatspi.ROLE_DIALOG, DIALOG_TITLE) is not None, where + "the dialog went under the box")
    key("Return")
    require(wait_for(lambda: open_box() is None), where + "Enter did not end the box")

    check(wait_for(lambda: focused_name(dialog) == focus),
          where + "after the box the focus is on %r, not %r" % (focused_name(dialog), focus))
    check(texts(c) == typed, where + "after the box the texts are " + show(texts(c)))
    key("Z")
    expected = dict(typed)
    if focus != GO:
        expected[focus] += "Z"
    check(wait_for(lambda: texts(c) == expected, KEY_WAIT_SECONDS), where + "the next key made " + show(texts(c)))
    key("Escape")
    require(wait_for(lambda: window(pyatspi.ROLE_DIALOG, DIALOG_TITLE) is None), where + "Escape left the dialog open")
    check(wait_for(lambda: has(window(pyatspi.ROLE_FRAME, FRAME_TITLE), pyatspi.STATE_ACTIVE)),
          where + "the main window is not active after the dialog")


def main(argv):
    clicks = "--no-clicks" not in argv
    screenshot = argv[argv.index("--screenshot") + 1] if "--screenshot" in argv else None

    frame = wait_for(lambda: window(pyatspi.ROLE_FRAME, FRAME_TITLE))
    require(frame is not None, "no main window \"%s\" on the accessibility bus" % FRAME_TITLE)
    require(wait_for(lambda: has(frame, pyatspi.STATE_ACTIVE)), "the main window never became active")
    items = [a.name for a in descendants(frame) if a.getRole() == pyatspi.ROLE_MENU_ITEM]
    check(items == MENU_ITEMS, "menu items %r, not %r" % (items, MENU_ITEMS))

    dialog = open_configure()
    require(dialog is not None, "Admin > Configure opened no \"%s\"" % DIALOG_TITLE)
    c = controls(dialog)
    edits = [a.name for a in descendants(dialog) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    buttons = [a.name for a in descendants(dialog) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(edits == EDITS, "the edits are named %r, not after their labels %r" % (edits, EDITS))
    check(buttons == [GO, CANCEL], "the buttons are named %r" % buttons)
    check(labels_of(dialog) == EDITS, "the labels read %r" % labels_of(dialog))
    check(focused_name(dialog) == IP, "the dialog opens with the focus on %r" % focused_name(dialog))
    if screenshot:
        shown = REFUSALS[1][1]
        for name, text in shown.items():
            c[name].queryEditableText().setTextContents(text)
        check(wait_for(lambda: texts(c) == shown), "the dialog never showed the texts for the screenshot")
        subprocess.run(["import", "-window", "root", screenshot], check=True)
    key("Escape")
    require(wait_for(lambda: window(pyatspi.ROLE_DIALOG, DIALOG_TITLE) is None), "Escape left the dialog open")

    for focus in FOCUS_ROWS:
        for field, typed, message in REFUSALS:
            refusal_row(focus, field, typed, message, clicks)

    # The main window has the focus after all those boxes: F1 works.
    key("F1")
    about = wait_for(lambda: window(pyatspi.ROLE_DIALOG, ABOUT_TITLE))
    require(about is not None, "F1 after the boxes opened no About box")
    check(labels_of(about) == ABOUT_LINES, "the About box reads %r" % labels_of(about))
    key("Escape")
    require(wait_for(lambda: window(pyatspi.ROLE_DIALOG, ABOUT_TITLE) is None), "Escape left the About box open")
    check(wait_for(lambda: has(window(pyatspi.ROLE_FRAME, FRAME_TITLE), pyatspi.STATE_ACTIVE)),
          "the main window is not active after the About box")

    open_admin_menu("at the end: ")
    key("x")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except Stop:
        pass
    failed = len(failures)
    print("screen reader: %d checks, %d of them failed" % (checks, failed), flush=True)
    sys.exit(1 if failed else 0)
