#!/usr/bin/python3
"""What a screen reader hears while the keyboard moves: the events of the accessibility bus (the ones
a reader speaks from) at each key in the project tree, the editor and its member list. Polling the
tree would show every move; a reader only polls after an event, so a move without one is silent."""
import re
import time

import journey
from journey import case, expect
from journey import reading
from journey.listening import Ear, named, role_of

USE = """package demo;

public class Use {
    private int total;

    void run() {
        total = Helper.compute();
        
    }
}
"""

HELPER = """package demo;

public class Helper {
    public static int compute() {
        return 42;
    }

    public static int first() {
        return 1;
    }

    public static int second() {
        return 2;
    }
}
"""

def open_demo(s):
    return reading.open_demo(s, {"demo/Use.java": USE, "demo/Helper.java": HELPER}, "demo/Use.java")


PICKS = """package demo;

public class Picks {
    public static int pick(int count) {
        return count;
    }

    public static int pick(String name, boolean exact) {
        return 0;
    }
}
"""

TIP_KINDS = ("object:state-changed:showing", "object:property-change:accessible-name")


def tip_told(ear, words, what):
    """Waits for a tool tip heard showing, or getting a new name, that reads `words`; answers its name."""
    event = ear.wait(lambda kind, d, source, data: kind in ("object:state-changed:showing",
                                                            "object:property-change:accessible-name") and
                     role_of(source) == "tool tip" and words in (named(source) or ""), what)
    return named(event[2])


def selected_row(tree):
    rows = [n for n in tree.walk() if n.role == "tree item" and n.selected]
    return rows[0].name if len(rows) == 1 else None


@case
def project_tree_keys(s):
    """Down, Right and Up in the project tree: each move is told as the tree's active row, focused
    and selected, by the row a person now stands on; Right tells the row opened."""
    app = open_demo(s)
    app.show_pane("Project Manager")
    row = app.main_window().wait("tree item", "Project Demo")
    tree = row.parent()
    while tree.role != "tree":
        tree = tree.parent()
    x, y, _, h = row.extents()
    s.click_at(x + 24, y + h // 2)
    journey.wait_for(lambda: row.selected, "the project's row selected", describe=app.describe)
    ear = Ear(app.pids())
    try:
        for key in ("Down", "Up", "Down"):
            before = selected_row(tree)
            ear.clear()
            s.key(key)
            journey.wait_for(lambda: selected_row(tree) not in (None, before), f"{key} to move the selection",
                             describe=tree.dump)
            now = selected_row(tree)
            ear.wait(lambda kind, d, source, data: kind == "object:active-descendant-changed" and
                     role_of(source) == "tree" and named(data) == now,
                     f"{now!r} as the tree's active row after {key}")
            ear.wait(lambda kind, d, source, data: kind == "object:state-changed:focused" and d == 1 and
                     named(source) == now, f"{now!r} focused after {key}")
            ear.wait(lambda kind, d, source, data: kind == "object:selection-changed" and role_of(source) == "tree",
                     f"the tree's selection changed after {key}")
        # The row now on is the source folder: Right opens it.
        folder = selected_row(tree)
        ear.clear()
        s.key("Right")
        ear.wait(lambda kind, d, source, data: kind == "object:state-changed:expanded" and d == 1 and
                 named(source) == folder, f"{folder!r} opened by Right")
        # Only the row with the keyboard is focused: once the keyboard is in the editor, none is.
        app.document_text().click()
        app.editor()
        journey.wait_for(lambda: not any(n.role == "tree item" and n.has("focused") for n in tree.walk()),
                         "no row of the tree to stay focused while the editor has the keyboard", describe=tree.dump)
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def editor_keys(s):
    """Ctrl+G, End, BackSpace, Left, Home, Shift+End and Down in the editor: each tells the caret's
    new place (the offset the text reports), the text taken out, and the selection made."""
    app = open_demo(s)
    app.document_text().click()
    editor = app.editor()
    ear = Ear(app.pids())

    def caret_told(what):
        ear.wait(lambda kind, d, source, data: kind == "object:text-caret-moved" and d == editor.caret(),
                 f"the caret at {editor.caret()} after {what}")

    try:
        ear.clear()
        app.go_to_line(6)
        journey.wait_for(lambda: editor.caret_line() == (6, 1), "the caret on line 6", describe=app.describe)
        caret_told("Ctrl+G")
        for key in ("End", "BackSpace", "Left", "Home"):
            before = editor.caret()
            ear.clear()
            s.key(key)
            journey.wait_for(lambda: editor.caret() != before, f"{key} to move the caret")
            caret_told(key)
            if key == "BackSpace":
                ear.wait(lambda kind, d, source, data: kind == "object:text-changed:delete" and d == editor.caret(),
                         "the character BackSpace took out")
        ear.clear()
        s.key("shift+End")
        ear.wait(lambda kind, d, source, data: kind == "object:text-selection-changed" and role_of(source) == "text",
                 "the selection Shift+End made")
        caret_told("Shift+End")
        before = editor.caret()
        ear.clear()
        s.key("Down")
        journey.wait_for(lambda: editor.caret() != before, "Down to move the caret")
        caret_told("Down")
        ear.clear()
        s.type("x")
        ear.wait(lambda kind, d, source, data: kind == "object:text-changed:insert" and role_of(source) == "text",
                 "the letter typed")
    finally:
        ear.close()
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def typing_is_heard_from_the_editor_alone(s):
    """With the Outline in front, a field typed into the editor and the caret moved from the fields
    into the method and back: the Outline refills and follows the caret, but a reader hears no focus
    and no active row of it while the keys are in the text."""
    app = open_demo(s)
    reading.front_tab(app, "Outline")
    app.main_window().wait("tree item", "Use")
    app.document_text().click()
    editor = app.editor()
    editor.click_text("private int total;")
    s.key("End")
    ear = Ear(app.pids())
    try:
        ear.clear()
        s.key("Return")
        s.type("private int added;")
        journey.wait_for(lambda: app.main_window().find("tree item", re.compile(r"\badded\b")) is not None,
                         "the Outline to list the typed field", timeout=30, describe=app.describe)
        # The caret goes from the fields into the method and back: the Outline follows it.
        for key in ("Down", "Down", "Down", "Down", "Up", "Up", "Up", "Up"):
            s.key(key)
            journey.journey_pause(0.4)
        ear.pump(2.0)
        elsewhere = [(kind, role_of(source), named(source), named(data)) for kind, d, source, data in ear.heard
                     if (kind == "object:active-descendant-changed" or
                         (kind == "object:state-changed:focused" and d == 1)) and role_of(source) != "text"]
        expect(not elsewhere, f"only the editor is heard while typing: {elsewhere}")
    finally:
        ear.close()
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def search_window_opens_on_its_field(s):
    """Search > Find... opens the Search window with the keys in its find field: the first and only
    focus a reader hears in the window is that field's, none on another control on the way."""
    app = open_demo(s)
    app.focus_editor()
    ear = Ear(app.pids())
    ear.clear()
    app.menu("Search", "Find...")
    app.dialog("Search")

    def in_search(source):
        at = source
        for _ in range(30):
            at = journey._safe(lambda: at.get_parent(), None)
            if at is None:
                return False
            if journey._safe(lambda: at.get_name(), "") == "Search" and role_of(at) in ("dialog", "frame"):
                return True
        return False

    ear.wait(lambda kind, detail, source, data: kind == "object:state-changed:focused" and detail == 1 and
             in_search(source), "a focus in the Search window")
    ear.pump(1.0)
    focuses = [(role_of(source), named(source)) for kind, detail, source, data in ear.heard
               if kind == "object:state-changed:focused" and detail == 1 and in_search(source)]
    expect(len(focuses) >= 1 and all(role in ("text", "combo box") for role, _ in focuses),
           f"the Search window's focus goes to its find field alone: {focuses}")
    ear.close()
    s.key("Escape")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


MENUS = ("menu", "menu item", "menu bar", "check menu item", "radio menu item")


@case
def package_view_shown_from_the_view_menu(s):
    """View > Package View: the pane comes up with the keys in its tree, and a reader hears the focus
    land once, on a named place in the pane, not a burst of focus on the objects the layout moves."""
    app = open_demo(s)
    app.focus_editor()
    ear = Ear(app.pids())
    try:
        ear.clear()
        app.show_pane("Package View")
        frame = app.main_window()
        journey.wait_for(lambda: (lambda n: n is not None and n.role in ("tree", "tree item"))(reading.focused(frame)),
                         "the keys in the Package View's tree", describe=app.describe)
        ear.pump(2.0)
        landed = [(role_of(source), named(source)) for kind, d, source, data in ear.heard
                  if kind == "object:state-changed:focused" and d == 1 and role_of(source) not in MENUS]
        silent = reading.unnamed_told(s, ear.heard)
    finally:
        ear.close()
    print("focus told:", landed)
    expect(not silent, f"no focus told on an object without a name: {silent}")
    # The editor's text may be told again as the menu closes; then the keys go to the pane once: the
    # package tree, with the row it stands on.
    away = [place for place in landed if place[0] != "text"]
    expect(away and away[0] == ("tree", "Packages") and all(role == "tree item" for role, _ in away[1:]) and
           len(away) <= 2, f"the focus told once, in the package tree, not a burst: {landed}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def call_tip_read(s):
    """The call tip after "(" is a tool tip a reader reads: told as it shows, by the text the screen
    shows (the page arrows read as "1 of 2"); Down pages it and the new page is told; Escape takes it
    away."""
    app = reading.open_demo(s, {"demo/Use.java": USE, "demo/Picks.java": PICKS}, "demo/Use.java")
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    ear = Ear(app.pids(), TIP_KINDS)
    try:
        ear.clear()
        s.type("Picks.pick(")
        first = tip_told(ear, "pick(", "a call tip shown for pick(")
        expect(first.startswith("1 of 2 ") and ("int count" in first or "String name" in first),
               f"the first page read: {first!r}")
        tips = [n for w in app.windows() for n in ([w] + w.find_all("tool tip")) if n.role == "tool tip"]
        expect(any(n.name == first for n in tips), f"the tip in the tree as a tool tip named {first!r}: "
                                                    f"{[(n.role, n.name) for n in tips]}")
        ear.clear()
        s.key("Down")
        second = tip_told(ear, "2 of 2", "the second page of the call tip after Down")
        expect(second != first and ("int count" in second or "String name" in second),
               f"the second page read: {second!r}")
        s.key("Escape")
    finally:
        ear.close()
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def hover_tip_read(s):
    """The pointer resting on a field's name brings up its tip: a tool tip a reader reads, told as it
    shows, by the declaration the screen shows."""
    app = open_demo(s)
    editor = app.editor()
    text = editor.text()
    cx, cy, cw, ch = editor.character_extents(text.index("total = Helper") + 2)
    ear = Ear(app.pids(), TIP_KINDS)
    try:
        # Until the project's first parse is in, resting shows nothing: a person moves off and rests again.
        deadline = time.monotonic() + 90
        while True:
            ear.clear()
            s.point_at(cx - 15, cy + ch // 2)
            time.sleep(0.2)
            s.point_at(cx, cy + ch // 2)
            try:
                told = tip_told(ear, "total", "a tip shown for the field total")
                break
            except journey.JourneyFailure:
                if time.monotonic() > deadline:
                    raise
        expect("int" in told, f"the tip read with the field's type: {told!r}")
        tips = [n for w in app.windows() for n in ([w] + w.find_all("tool tip")) if n.role == "tool tip"]
        expect(any(n.name == told for n in tips), f"the tip in the tree as a tool tip named {told!r}: "
                                                   f"{[(n.role, n.name) for n in tips]}")
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def member_list_keys(s):
    """Down and Up in the member list move its chosen entry, told as the list's active entry and its
    selection, while the keyboard stays in the editor."""
    app = open_demo(s)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    ear = Ear(app.pids())
    ear.clear()
    s.type("Helper.")
    entries = app.member_list(timeout=90)
    expect(len(entries) >= 3, f"Helper's members offered: {entries}")
    # As it opens, the list is read by its name, in a pop-up of that name, with the entry it is on.
    ear.wait(lambda kind, d, source, data: kind == "object:active-descendant-changed" and
             role_of(source) == "list" and named(source) == "Member list" and named(data) in entries,
             "the member list named, on its first entry, as it opened")
    holders = [w.name for w in app.windows() if any(n.name == "Member list" for n in w.find_all("list"))]
    expect(holders == ["Member list"], f"the pop-up holding the list named as the list: {holders}")

    def chosen():
        for window in app.windows():
            for found in window.find_all("list item"):
                if found.selected and found.name in entries:
                    return found.name
        return None

    try:
        for key in ("Down", "Down", "Up"):
            before = chosen()
            ear.clear()
            s.key(key)
            journey.wait_for(lambda: chosen() not in (None, before), f"{key} to move in the member list",
                             describe=app.describe)
            now = chosen()
            ear.wait(lambda kind, d, source, data: kind == "object:active-descendant-changed" and
                     role_of(source) == "list" and named(source) == "Member list" and named(data) == now,
                     f"{now!r} as the member list's active entry")
            ear.wait(lambda kind, d, source, data: kind == "object:state-changed:selected" and d == 1 and
                     named(source) == now, f"{now!r} selected")
        s.key("Escape")
    finally:
        ear.close()
    app.exit_discarding_changes()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
