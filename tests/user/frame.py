#!/usr/bin/python3
"""The main window around the documents: its title names the document in front, and a compiled
class handed to it opens as read-only source."""
import os
import subprocess

import journey
from journey import case, expect, expect_equal


@case
def the_title_names_the_active_document_and_the_window_menu_reaches_every_window(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    # Window > Split is there for the editor in front from the start, and splits it, then joins it.
    for split in (True, False):
        app.menu("Window", "Split")
        journey.wait_for(lambda: app.menu_state("Window", "Split") == (True, split),
                         f"Split to be {'checked' if split else 'unchecked'}", describe=app.describe)
    app.page_tab("Hello.java").click()
    journey.wait_for(lambda: app.title().startswith("Hello.java"), "the title to name Hello.java",
                     describe=lambda: f"the title is {app.title()!r}")
    app.page_tab("Start Page").click()
    journey.wait_for(lambda: app.title().startswith("Start Page"), "the title to name the start page",
                     describe=lambda: f"the title is {app.title()!r}")
    expect("TALVOR Vare" in app.title(), f"the title names the program too: {app.title()!r}")

    # The Window menu lists every window, the start page too; each entry brings its window forward.
    tabs = app.document_tabs()
    for name in ("Hello.java", "Start Page"):
        app.menu("Window", f"{tabs.index(name) + 1} {name}")
        journey.wait_for(lambda: app.title().startswith(name), f"Window > {name} to bring it forward",
                         describe=lambda: f"the title is {app.title()!r}")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_class_file_handed_over_opens_as_read_only_source(s):
    work = s.path("work")
    source = journey.write(os.path.join(work, "greet", "Greeting.java"),
                           "package greet;\n\npublic class Greeting {\n"
                           "    public String text() { return \"hi\"; }\n}\n")
    subprocess.run(["javac", "-d", work, source], check=True, capture_output=True)
    compiled = os.path.join(work, "greet", "Greeting.class")
    expect(os.path.exists(compiled), "javac made the class")

    app = s.start()
    status, out, err = s.run_program(compiled, without_display=True)
    expect_equal(status, 0, f"the second start's exit status (stderr: {err!r})")
    journey.wait_for(lambda: any("Greeting" in t for t in app.document_tabs()), "a tab for Greeting",
                     timeout=60, describe=app.describe)
    stub = journey.wait_for(lambda: (lambda n: n if n is not None and "class Greeting" in n.text() else None)(
        app.focused_editor(editable=False)), "the source of Greeting in front", timeout=60, describe=app.describe)
    text = stub.text()
    expect("package greet;" in text and "String text()" in text, f"the source shows the class:\n{text}")
    expect(not stub.has("editable"), "the source of a class file is read-only")
    s.key("ctrl+End")
    s.type("x")
    journey.journey_pause(1)
    expect_equal(app.focused_editor(editable=False).text(), text, "the text after typing")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
