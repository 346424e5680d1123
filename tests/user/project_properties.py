#!/usr/bin/python3
"""A project's own settings as a person changes them: its run profiles, its output folder and a web
profile's directory index."""
import os
import re

import journey
from journey import case, expect


def tree_row(frame, name):
    return journey.wait_for(lambda: frame.find("tree item", name), f"the tree row {name!r}", timeout=60,
                            describe=lambda: frame.dump())


@case
def output_folder_and_run_profiles(s):
    app = s.start()
    frame = app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")

    # The built-in profile can be deleted neither by its button nor by its menu.
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    run_row = journey.wait_for(
        lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"), None),
        "the row of the built-in profile", describe=lambda: profiles.dump())
    run_row.click()
    expect(not profiles.wait("push button", "Delete").enabled, "the Delete button is greyed for Run")
    run_row.click(button=3)
    menu = app.context_menu()
    delete = menu.wait("menu item", "Delete")
    expect(not delete.enabled, "the menu's Delete is greyed for the built-in profile")
    s.key("Escape")
    profiles.wait("push button", "Close").click()
    journey.wait_for(lambda: not any(w.name == "Run Profiles" for w in app.windows()), "Run Profiles to close",
                     describe=app.describe)

    # The output folder, typed into the project's properties.
    tree_row(frame, "Project Hello").click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    properties = app.window(name=re.compile("Propert"), role=("dialog", "frame"))
    output = properties.edit_by_label("Output Path")
    wanted = os.path.join(hello, "build")
    output.click()
    s.key("ctrl+a", "BackSpace")
    s.type(wanted)
    journey.wait_for(lambda: output.text() == wanted, "the output path typed", timeout=10,
                     describe=lambda: repr(output.text()))
    # The list of source folders has its own menu under the right button.
    journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "Source"),
                     "the Source page's entry", describe=properties.dump).click()
    row = journey.wait_for(lambda: properties.find(("list item", "table cell"), match=lambda n: "src" in n.name),
                           "the row of the source folder", describe=properties.dump)
    row.click(button=3)
    menu = app.context_menu()
    for entry in ("Add", "New", "Browse", "Copy"):
        menu.wait("menu item", entry)
    for entry in ("Browse", "Copy"):
        expect(menu.wait("menu item", entry).enabled, f"{entry} is offered for the clicked row")
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the list's menu to close",
                     describe=app.describe)
    # Below the last row: the selection goes, and with it Browse and Copy.
    lx, ly, lw, lh = row.parent().extents()
    rx, ry, rw, rh = row.extents()
    below = ry + 2 * rh + rh // 2
    expect(below < ly + lh - 2, f"the list has room below its row ({row.parent().extents()}, {row.extents()})")
    s.click_at(rx + 20, below, button=3)
    menu = app.context_menu()
    for entry in ("Browse", "Copy"):
        expect(not menu.wait("menu item", entry).enabled,
               f"{entry} is greyed with no row selected: " + app._menu_dump(menu))
    expect(menu.wait("menu item", "Add").enabled, "Add is always offered")
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the list's menu to close",
                     describe=app.describe)
    expect(not row.selected, "the row is no longer selected")
    title = properties.name  # asked before it closes: a closed window answers no more
    properties.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == title for w in app.windows()),
                     "the properties to close", describe=app.describe)
    expect('outputpath="./build"' in journey.read(os.path.join(hello, "Hello.cpj")), "the project file names the folder")

    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the build to complete", timeout=180, describe=app.describe)
    # The output folder holds the classes in its "classes" folder.
    expect(os.path.isfile(os.path.join(wanted, "classes", "Hello.class")),
           "the build wrote its classes to the new folder")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def a_missing_directory_index_is_named_in_its_sentence(s):
    workspace = journey.write_workspace(s.path("Shop"), "Shop", {}, ["web/index.jsp"],
                                        web_pages={"index.jsp": "<html><body>shop</body></html>\n"})
    app = s.start(workspace)
    journey.wait_for(lambda: app.title().startswith("index.jsp"), "index.jsp in front", timeout=60,
                     describe=lambda: f"the title is {app.title()!r}")
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    # The built-in profile is not changed: a new one is.
    profiles.wait("push button", "Add").click()
    editor = journey.wait_for(
        lambda: next((w for w in app.windows() if w.find("label", "Directory Index") is not None), None),
        "the profile's editor", describe=app.describe)
    name = editor.edit_by_label("Name:")
    name.click()
    s.key("ctrl+a", "BackSpace")
    s.type("Other")
    index = editor.edit_by_label("Directory Index")
    index.click()
    s.key("ctrl+a", "BackSpace")
    s.type("missing.jsp")
    journey.wait_for(lambda: index.text() == "missing.jsp", "the index typed", timeout=10,
                     describe=lambda: repr(index.text()))
    editor.wait("push button", "OK").click()

    def refusal():
        for window in app.windows():
            if window.find("push button", "OK") is not None and window.find("push button", "Cancel") is None:
                shown = journey.Question(window)
                if "missing.jsp" in shown.text():
                    return shown
        return None

    box = journey.wait_for(refusal, "the refusal naming missing.jsp", describe=app.describe)
    expect("Directory index file not exist: missing.jsp" in box.text().replace("\n", " "),
           f"the sentence names the file after a colon: {box.text()!r}")
    expect(".:" not in box.text(), f"no full stop before the colon: {box.text()!r}")
    box.press("OK")
    editor.wait("push button", "Cancel").click()
    profiles.wait("push button", "Close").click()
    journey.wait_for(lambda: not any(w.name == "Run Profiles" for w in app.windows()), "Run Profiles to close",
                     describe=app.describe)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
