#!/usr/bin/python3
"""The Syntax page's Font box as a person types a face into it."""
import os

import journey
from journey import case, expect


def open_syntax_page(app):
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    tree = dialog.wait(("tree", "tree table"))
    row = journey.wait_for(
        lambda: next((n for n in tree.find_all(("table cell", "tree item", "list item")) if n.name == "Syntax"),
                     None), "the Syntax row of the page tree", describe=lambda: dialog.dump())
    row.click()
    font = dialog.wait("label", "Font")
    return dialog, font


def font_box_text(dialog):
    """The text of the Font box: the text box right of the "Font" label."""
    return dialog.edit_by_label("Font")


@case
def typed_face_applied(s):
    app = s.start()
    dialog, _ = open_syntax_page(app)
    box = font_box_text(dialog)
    box.click()
    s.key("ctrl+a")
    # As fast as a person who knows the name types it.
    s.type("DejaVu Sans Mono", delay_ms=15)
    journey.wait_for(lambda: box.text() == "DejaVu Sans Mono", "the Font box to hold the typed face",
                     timeout=10, describe=lambda: f"it holds {box.text()!r}")
    s.screenshot("font-typed", dialog.extents())
    dialog.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('face="DejaVu Sans Mono"' in settings, "the styles carry the typed face")
    expect('face="D050000L"' not in settings, "no style got the dingbat face")

    # A face that is no monospaced font is not applied by typing alone; the box says what stays.
    dialog, _ = open_syntax_page(app)
    box = font_box_text(dialog)
    expect(box.text() == "DejaVu Sans Mono", f"the page shows the applied face, not {box.text()!r}")
    box.click()
    s.key("ctrl+a")
    s.type("DejaVu Serif", delay_ms=15)
    journey.wait_for(lambda: box.text() == "DejaVu Serif", "the Font box to hold the typed text", timeout=10,
                     describe=lambda: f"it holds {box.text()!r}")
    dialog.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('face="DejaVu Serif"' not in settings, "a proportional face typed alone is not applied")
    expect('face="DejaVu Sans Mono"' in settings, "the styles keep their monospaced face")
    app.exit()
    s.check_stderr(app)


def open_list_of(app, entry):
    """The open drop-down list (its pop-up window) that holds an entry named `entry`, or None."""
    for window in app.windows():
        if window.name == "Options":
            continue
        if any(n.name == entry for n in window.find_all("list item")):
            return window
    return None


@case
def escape_closes_only_the_open_list(s):
    """Escape on the Font box's open list closes that list only: the dialog stays with the face typed
    before, and OK applies it."""
    app = s.start()
    dialog, _ = open_syntax_page(app)
    box = font_box_text(dialog)
    box.click()
    s.key("ctrl+a")
    s.type("Liberation Mono", delay_ms=15)
    journey.wait_for(lambda: box.text() == "Liberation Mono", "the Font box to hold the typed face",
                     timeout=10, describe=lambda: f"it holds {box.text()!r}")
    s.key("alt+Down")
    journey.wait_for(lambda: open_list_of(app, "Liberation Mono"), "the Font box's list to open",
                     describe=app.describe)
    s.key("Escape")
    journey.wait_for(lambda: open_list_of(app, "Liberation Mono") is None, "Escape to close the list",
                     describe=app.describe)
    journey.journey_pause(1.0)
    expect(any(w.name == "Options" for w in app.windows()), "the Options dialog still open after Escape")
    expect(box.text() == "Liberation Mono", f"the typed face kept: {box.text()!r}")
    dialog.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('face="Liberation Mono"' in settings, "the styles carry the face typed before Escape")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
