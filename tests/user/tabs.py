#!/usr/bin/python3
"""Ten open files, switched between by their document tabs as a person clicks them."""
import journey
from journey import case, expect, expect_equal

COUNT = 10


def document_tab(app, name):
    """The tab of the document strip named `name`."""

    def find():
        for tabs in app.main_window().find_all("page tab list"):
            for tab in tabs.children():
                if tab.role == "page tab" and tab.name.rstrip("*") == name:
                    return tab
        return None

    return journey.wait_for(find, f"the document tab {name}", describe=app.describe)


def source(index):
    """A class of a few hundred lines whose first line names the file, so each text is told apart."""
    body = "".join(f"    int field{line} = {line};\n" for line in range(300))
    return f"// T{index} marker\npublic class T{index} {{\n{body}}}\n"


@case
def switching_by_the_document_tabs_shows_each_file(s):
    names = [f"T{i}.java" for i in range(COUNT)]
    path = journey.write_workspace(s.path("work", "Tabs"), "Tabs", {name: source(i) for i, name in enumerate(names)},
                                   [f"src/{name}" for name in names])
    app = s.start(path)
    journey.wait_for(lambda: all(name in app.document_tabs() for name in names), "ten document tabs",
                     describe=app.describe)
    # Ten tabs want the window's width: the panes go to its edges, as a person comparing files puts them.
    app.menu("Window", "Maximized Edit")
    journey.wait_for(lambda: app.menu_state("Window", "Maximized Edit")[1], "Maximized Edit on",
                     describe=app.describe)
    # Every tab once, then back and forth, as a person compares files.
    for index in list(range(COUNT)) + [3, 7, 0, 9, 3]:
        name = names[index]
        document_tab(app, name).click()
        journey.wait_for(lambda: app.active_document_tab() == name, f"{name} in front",
                         describe=lambda: f"in front: {app.active_document_tab()!r}\n" + app.describe())
        text = journey.wait_for(lambda: app.document_text().text() or None, f"the text of {name}",
                                describe=app.describe)
        expect(text.startswith(f"// T{index} marker\n"), f"the editor shows {name}: {text[:40]!r}")
    s.screenshot("tabs-last-switch")
    expect_equal(app.title().split(" - ")[0], names[3], "the window's title names the file in front")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
