#!/usr/bin/python3
"""A first start and an exit, as a new user meets them."""
import re

import journey
from journey import case, expect, expect_equal


@case
def first_start_shows_the_sample_and_exit_ends_cleanly(s):
    app = s.start()
    frame = app.main_window()
    expect("TALVOR Vare" in frame.name, f"the window is named {frame.name!r}")
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "a document tab named Hello.java",
                     describe=app.describe)
    editor = app.editor()
    expect("public class Hello" in editor.text(), "the editor shows the sample's text")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app, only_log=True)


if __name__ == "__main__":
    journey.main()
