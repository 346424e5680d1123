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


@case
def what_a_hand_over_cannot_open_is_named_with_its_reason(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    damaged = journey.write(s.path("work", "Damaged.cws"), '<?xml version="1.0" ?>\n<project version="010100">\n'
                            '    <target name="workspace">\n        <projs>\n')
    folder = s.path("work")
    file = journey.write(s.path("work", "Greeting.java"), "public class Greeting {}\n")
    cases = [
        ([damaged], "could not be opened", "Damaged.cws"),
        ([folder], "is a folder", folder),
        # A thousand paths: the first hundred travel (here one file, opened once), the rest are counted.
        ([file] * 1000, "900 more path(s) were not opened", "100"),
    ]
    for paths, said, named in cases:
        status, out, err = s.run_program(*paths, without_display=True)
        expect_equal(status, 0, f"the second start's exit status (stderr: {err!r})")
        question = app.question(timeout=60)
        text = " ".join(question.text().split())
        expect(said in text and named in text, f"handing over {paths[0]}: the message says {said!r}: {text!r}")
        expect("not found" not in text, f"a file that is there is not 'not found': {text!r}")
        question.press("OK")
        journey.journey_pause(1)
        expect(app.running(), "the program runs on")
    journey.wait_for(lambda: "Greeting.java" in app.document_tabs(), "Greeting.java opened once",
                     describe=app.describe)
    expect_equal(app.document_tabs().count("Greeting.java"), 1, "Greeting.java's tabs")
    expect("Hello.java" in app.document_tabs(), "the open workspace stays when the one handed over is damaged")
    app.process.terminate()
    app.wait_exit(timeout=30)
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
