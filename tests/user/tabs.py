#!/usr/bin/python3
"""Ten open files, switched between by their document tabs as a person clicks them."""
import os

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


@case
def typing_after_a_tab_click_goes_into_its_file(s):
    """A click on a document's tab puts the keys into its text at its caret: a person switches files by
    their tabs, types on and saves with Ctrl+S; the keys went nowhere, the tab strip kept them."""
    names = ["T0.java", "T1.java"]
    root = s.path("work", "Tabs")
    path = journey.write_workspace(root, "Tabs", {name: source(i) for i, name in enumerate(names)},
                                   [f"src/{name}" for name in names])
    app = s.start(path)
    journey.wait_for(lambda: all(name in app.document_tabs() for name in names), "two document tabs",
                     describe=app.describe)
    def shown():
        return repr((app.document_text().text() or "")[:60]) + "\n" + app.describe()

    # Where each file's typing goes (its caret when first typed into) and what was typed there.
    typed = {}
    for turn, index in enumerate((0, 1, 0, 0)):
        name = names[index]
        document_tab(app, name).click()
        journey.wait_for(lambda: (app.active_document_tab() or "").rstrip("*") == name, f"{name} in front",
                         describe=lambda: f"in front: {app.active_document_tab()!r}\n" + app.describe())
        word = f"typed{turn}"
        s.type(word)
        if name not in typed:
            text = journey.wait_for(lambda: word in (app.document_text().text() or "") and app.document_text().text(),
                                    f"{word!r} typed into {name}", timeout=10, describe=shown)
            typed[name] = [text.index(word), ""]
        # At the caret the last visit left: after what was typed there before.
        typed[name][1] += word
        at, words = typed[name]
        expected = source(index)[:at] + words + source(index)[at:]
        journey.wait_for(lambda: app.document_text().text() == expected, f"{word!r} typed into {name} at its caret",
                         timeout=10, describe=shown)
        s.key("ctrl+s")
        journey.wait_for(lambda: journey.read(os.path.join(root, "src", name)) == expected, f"{name} saved",
                         describe=app.describe)
        journey.wait_for(lambda: name in app.document_tabs(), f"{name}'s tab without its modified mark",
                         describe=app.describe)
    at, words = typed[names[1]]
    expect_equal(journey.read(os.path.join(root, "src", names[1])), source(1)[:at] + words + source(1)[at:],
                 "the other file on disk")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
