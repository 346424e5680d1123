#!/usr/bin/python3
"""Help as a user reaches it: the Help menu and F1 open their pages through the desktop (a stand-in
for xdg-open records what was asked)."""
import os

import journey
from journey import case, expect


def zombie_children(app):
    """The program's children that ended and were never reaped, as `ps` shows them (state Z)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                name, rest = f.read().rsplit(")", 1)
        except OSError:
            continue
        fields = rest.split()
        if fields[0] == "Z" and int(fields[1]) == app.pid:
            found.append(name.split("(", 1)[1])
    return found


def wait_opened(s, app, count, what):
    return journey.wait_for(lambda: s.opened() if len(s.opened()) >= count else None, what, timeout=60,
                            describe=app.describe)


@case
def help_contents_and_f1_open_help_pages(s):
    app = s.start()
    app.menu("Help", "Contents")
    opened = wait_opened(s, app, 1, "Help > Contents to open a page")
    expect(opened[0].startswith("file://") and opened[0].endswith("/help/Welcome.html"),
           f"Help > Contents opens the welcome page: {opened}")
    # The opener has done its work and ended: it does not linger as a zombie of the program.
    journey.wait_for(lambda: not zombie_children(app), "no unreaped child of the program", timeout=10,
                     describe=lambda: f"zombies: {zombie_children(app)}")

    # F1 in the editor: the page on editing.
    app.editor()
    s.key("F1")
    opened = wait_opened(s, app, 2, "F1 in the editor to open a page")
    expect(opened[1].endswith("/help/CodeEditing.html"), f"F1 in the editor opens editing's page: {opened}")

    # F1 in a dialog: its own page.
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    dialog.wait(("tree", "tree table"))
    s.key("F1")
    opened = wait_opened(s, app, 3, "F1 in the Options dialog to open a page")
    expect(opened[2].startswith("file://") and "/help/" in opened[2] and opened[2].endswith(".html"),
           f"F1 in the Options dialog opens a help page: {opened}")
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)

    # The pages of the maker: the stand-in was asked for each.
    for entry in ("Reporting Bug...", "Support Center...", "Sending Feedback..."):
        before = len(s.opened())
        app.menu("Help", entry)
        wait_opened(s, app, before + 1, f"Help > {entry} to open a page")
    # Ctrl+F1 in the editor opens the JDK reference, the page its menu entry opens.
    app.focus_editor()
    before = len(s.opened())
    s.key("ctrl+F1")
    by_key = wait_opened(s, app, before + 1, "Ctrl+F1 in the editor to open the JDK reference")[before]
    app.menu("Help", "JDK Reference")
    by_menu = wait_opened(s, app, before + 2, "Help > JDK Reference to open a page")[before + 1]
    expect(by_key == by_menu, f"Ctrl+F1 opens what the menu entry opens: {by_key!r}, {by_menu!r}")
    expect(app.running(), "the program still runs")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
