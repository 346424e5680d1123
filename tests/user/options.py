#!/usr/bin/python3
"""The Options dialog opened from the Tools menu, its File Association page read row by row, and left with
Cancel."""
import journey
from journey import case, expect


@case
def options_lists_its_pages_and_cancel_closes_it(s):
    app = s.start()
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    tree = dialog.wait(("tree", "tree table"))
    pages = [n.name for n in tree.find_all(("table cell", "tree item", "list item")) if n.name]
    for page in ("General", "Editor", "Syntax"):
        expect(page in pages, f"the page tree lists {page!r}; it lists {pages}")

    # The file types, each row read by its name; choosing one shows its extensions.
    tree.find(("tree item", "table cell"), "File Association").click()
    row = dialog.wait("table cell", "Java Source Code")
    names = [n.name for n in dialog.find_all("table cell") if n.name]
    for kind in ("Cascading Style Sheets", "HTML Page", "TALVOR Workspace File", "XML File"):
        expect(kind in names, f"the File Association rows name {kind!r}; they name {names}")
    row.click()
    extensions = dialog.edit_by_label("Extension")
    journey.wait_for(lambda: extensions.text() == "java", "the extensions of Java Source Code",
                     describe=lambda: repr(extensions.text()))
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    expect(app.running(), "the program still runs")
    app.menu("File", "Exit")
    app.wait_exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
