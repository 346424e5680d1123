#!/usr/bin/python3
"""A first start and an exit, as a new user meets them."""
import os
import re

import journey
from journey import case, expect, expect_equal


@case
def first_start_shows_the_sample_and_exit_ends_cleanly(s):
    # Before the first start a user asks the program how to start it.
    status, out, err = s.run_program("--help", without_display=True)
    expect_equal(status, 0, f"the status of --help ({err!r})")
    expect(out.startswith("Usage: talvor [OPTION...] [FILE | WORKSPACE.cws | PROJECT.cpj ...]"),
           f"--help begins with the usage: {out!r}")
    for option in ("--help", "--version", "--bench"):
        expect(re.search(rf"^  {option} ", out, re.M), f"--help lists {option}: {out!r}")
    expect("talvor.log" in out, f"--help says where the log is: {out!r}")
    status, _, err = s.run_program("--frobnicate", without_display=True)
    expect_equal(status, 2, "the status of an unknown option")
    expect("--help" in err, f"an unknown option points to --help: {err!r}")

    app = s.start()
    frame = app.main_window()
    expect("TALVOR Vare" in frame.name, f"the window is named {frame.name!r}")
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "a document tab named Hello.java",
                     describe=app.describe)
    editor = app.editor()
    expect("public class Hello" in editor.text(), "the editor shows the sample's text")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    # The log of this start, where --help and the README say it is.
    log = journey.read(os.path.join(s.state, "talvor", "talvor.log"))
    expect("start-up" in log, f"the log holds the start: {log[:500]!r}")
    s.check_stderr(app, only_log=True)


if __name__ == "__main__":
    journey.main()
