#!/usr/bin/python3
"""Walks one window of a running program through the accessibility bus (AT-SPI), as a screen
reader does, and prints one JSON line for every control a user operates that it shows: its role,
its name, where it is, and what it holds (its text).

    walk.py PID TITLE

PID is the program's process, TITLE the name of its window to walk. Exit status 0 after the walk,
2 while the program or the window is not on the bus (yet).
"""
import json
import sys

import pyatspi

OPERATED = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER,
}
# Their children are cells and entries, not controls of their own.
LISTS = {
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
}


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def walk(node, path, out):
    if node is None or not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    role = node.getRole()
    here = path + "/" + node.getRoleName()
    if role in OPERATED:
        text = text_of(node)
        out.append({"role": node.getRoleName(), "name": node.name, "where": here,
                    "values": [text] if text else []})
    if role in LISTS:
        return
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), here, out)


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                found = []
                walk(window, "", found)
                for control in found:
                    print(json.dumps(control, ensure_ascii=False))
                return 0
        print("no window named %r: %r" % (title, [app.getChildAtIndex(j).name
                                                  for j in range(app.childCount)]),
              file=sys.stderr)
        return 2
    print("the program %d is not on the accessibility bus" % pid, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
