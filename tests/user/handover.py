#!/usr/bin/python3
"""A second start hands its file to the running program, as a file manager's "open with" does."""
import os

import journey
from journey import case, expect, expect_equal


@case
def second_start_without_display_hands_the_file_over(s):
    app = s.start()
    path = journey.write(s.path("work", "Greeting.java"),
                         "public class Greeting {\n    String text() { return \"hi\"; }\n}\n")
    status, out, err = s.run_program(path, without_display=True)
    expect_equal(status, 0, f"the second start's exit status (stderr: {err!r})")
    journey.wait_for(lambda: "Greeting.java" in app.document_tabs(), "a document tab named Greeting.java",
                     describe=app.describe)
    editor = app.editor()
    expect("String text()" in editor.text(), "the handed-over file's text is shown")
    # The loose file joined the workspace, which asks to be saved.
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
