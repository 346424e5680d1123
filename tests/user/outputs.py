#!/usr/bin/python3
"""The output panes as a user reads them: a compiler message double-clicked opens its place."""
import journey
from journey import case, expect, expect_equal


@case
def double_clicking_an_error_of_a_failed_compile_opens_its_line(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    editor = app.editor()
    # Line 12, after the sample's eleven lines: a class that does not compile.
    s.key("ctrl+End")
    s.type("class Broken { int x = ; }")
    journey.wait_for(lambda: "class Broken" in editor.text(), "the typed class", describe=app.describe)

    app.menu("Build", "Compile Hello.java")
    build = journey.wait_for(lambda: (lambda t: t if "Hello.java:12:" in t and "Failed" in t else None)(
        app.output_pane("Build").text()), "the failed compile's messages", timeout=180, describe=app.describe)
    expect("User request terminated." not in build, f"nobody cancelled the compile:\n{build}")

    # A line typed above it since the compile started moves the error to line 13.
    editor = journey.wait_for(lambda: next((n for n in app.main_window().walk() if n.role == "text" and
                                            n.has("editable") and n.parent().role == "scroll pane"), None),
                              "the editor of Hello.java", describe=app.describe)
    editor.click()
    editor = app.editor()
    s.key("ctrl+Home", "Return")
    journey.wait_for(lambda: editor.text().startswith("\n"), "the new first line", describe=app.describe)

    pane = app.output_pane("Build")
    text = pane.text()
    # The message's line, near its start: the path may run past the pane's right edge.
    x, y = pane.character_point(text.rindex("\n", 0, text.index("Hello.java:12:")) + 3)

    def editor_on_line(line):
        for node in app.main_window().walk():
            if node.role == "text" and node.has("focused") and node.has("editable"):
                return node if node.caret_line()[0] == line else None
        return None

    # A loaded machine may take two clicks apart; a person then double-clicks again.
    for attempt in range(3):
        s.click_at(x, y, count=2)
        try:
            journey.wait_for(lambda: editor_on_line(13), "the editor's caret on the error's line", timeout=10)
            break
        except journey.JourneyFailure:
            if attempt == 2:
                raise
    editor = app.editor()
    expect(editor.current_line_text().startswith("class Broken"),
           f"the caret's line is the error's, moved by the line typed since: {editor.current_line_text()!r}")
    # The line typed is taken back; the file is as the compile saved it.
    s.key("ctrl+z")
    journey.wait_for(lambda: not app.editor().text().startswith("\n"), "the undo", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
