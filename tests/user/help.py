#!/usr/bin/python3
"""Help as a user reaches it: the Help menu and F1 open their pages through the desktop (a stand-in
for xdg-open records what was asked)."""
import journey
from journey import case, expect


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
    expect(app.running(), "the program still runs")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
