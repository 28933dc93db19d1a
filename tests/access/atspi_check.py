#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game's windows through the desktop's accessibility bus, as a screen reader does.

Run inside a private session bus (atspi_bus_test.sh). Starts the game, then checks over AT-SPI
that every control of the play window and of the start settings is named, that the play area
describes itself, that the counters are labelled by their captions, and that starting a game
shows a notification with the news.
"""
import os
import subprocess
import sys
import time

SKIP = "TUMBLO-SKIP:"


def skip(reason):
    print(f"{SKIP} {reason}")
    sys.exit(77)  # CTest's skip code for every test here


try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    import pyatspi
except (ImportError, ValueError) as error:
    skip(f"no AT-SPI bindings for Python ({error})")

APP_NAME = "TumbloOrvik版"
CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SEPARATOR,
              pyatspi.ROLE_REDUNDANT_OBJECT}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def wait_for(find, seconds=30.0):
    """Polls find() until it returns something, running the event loop meanwhile."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    return None


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def walk(node, path="."):
    """Visible nodes, depth-first, with their paths."""
    try:
        if not node.getState().contains(pyatspi.STATE_VISIBLE):
            return
    except Exception:
        return
    yield node, path
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, f"{path}/{i}")


def unnamed(window):
    missing = []
    for node, path in walk(window):
        role = node.getRole()
        # A bevel inside a window is a frame that holds nothing a player acts on.
        container = (role in CONTAINERS or (role == pyatspi.ROLE_FRAME and path != ".")
                     or (role in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_GROUPING)
                         and node.childCount > 0))
        if not container and not node.name.strip():
            missing.append(f"{node.getRoleName()} {path}")
    return missing


def find(window, role, name=None):
    for node, _ in walk(window):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def find_hidden(node, role, name):
    """Searches shown and hidden nodes alike: a menu's items are there while it is closed."""
    if node.getRole() == role and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find_hidden(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def press(node):
    """Runs the node's first action. A command that opens a modal window answers only once the
    window closes, so the call gives up waiting after a moment; the window is open by then."""
    Atspi.set_timeout(3000, -1)
    try:
        node.queryAction().doAction(0)
    except GLib.GError:
        pass
    finally:
        Atspi.set_timeout(-1, -1)


def main():
    game = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    notes = []

    def on_showing(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notes.append(event.source.name)

    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount
    except Exception as error:
        skip(f"the accessibility bus did not start ({error})")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    process = subprocess.Popen([game], env=env)
    try:
        # Bounds for a loaded machine, not timings: each is a wait for the game to get there.
        app = wait_for(find_app, seconds=60)
        if app is None:
            failures.append("the game never appeared on the accessibility bus")
            return report()
        play = wait_for(lambda: find(app, pyatspi.ROLE_FRAME))
        check(play is not None, "no play window on the bus")
        # The start-up tick has prepared the first game once the start button is there.
        start = wait_for(lambda: find(play, pyatspi.ROLE_PUSH_BUTTON, "开始"))
        check(start is not None, "no start button")
        wait_for(lambda: find(app, pyatspi.ROLE_DIALOG) is None, seconds=5)

        check(unnamed(play) == [], f"play window, unnamed: {unnamed(play)}")
        area = find(play, pyatspi.ROLE_CANVAS, "游戏区")
        check(area is not None, "no play area")
        if area is not None:
            check(area.description.startswith("游戏未开始。分数 0"),
                  f"play area description: {area.description!r}")
        score = next((n for n, _ in walk(play) if labelled_by(n) == [" 分数"]), None)
        check(score is not None and score.name == "0", "the score is not labelled by its caption")

        if start is not None:
            press(start)
            check(wait_for(lambda: "游戏开始, 等级 1" in notes) is not None,
                  f"no notification of the start; heard {notes}")

        menu_item = find_hidden(play, pyatspi.ROLE_MENU_ITEM, "开局设定(T)...")
        check(menu_item is not None, "no start settings command")
        if menu_item is not None:
            press(menu_item)
            dialog = wait_for(lambda: find(app, pyatspi.ROLE_DIALOG, "游戏开局设定"))
            check(dialog is not None, "the start settings never opened")
            if dialog is not None:
                check(unnamed(dialog) == [], f"start settings, unnamed: {unnamed(dialog)}")
                bars = [n for n, _ in walk(dialog) if n.getRole() == pyatspi.ROLE_SCROLL_BAR]
                check(sorted(b.name for b in bars) == ["开始层数", "开始等级"],
                      f"scroll bars: {[b.name for b in bars]}")
                check(all(labelled_by(b) for b in bars), "a scroll bar has no label")
                cancel = find(dialog, pyatspi.ROLE_PUSH_BUTTON, "放弃")
                if cancel is not None:
                    press(cancel)
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()

    return report()


def report():
    for failure in failures:
        print(f"FAIL: {failure}")
    print("atspi: %d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


sys.exit(main())
