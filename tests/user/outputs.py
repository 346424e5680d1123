#!/usr/bin/python3
"""The output panes as a user reads them: a compiler message or a stack-trace line double-clicked
opens its place; a run of stale classes builds first and shows the run layout while it runs."""
import os
import re

import journey
from journey import case, expect, expect_equal


@case
def double_clicking_an_error_of_a_failed_compile_opens_its_line(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    editor = app.editor()
    # Line 12, after the sample's eleven lines: a class that does not compile, and one more after it.
    s.key("ctrl+End")
    s.type("class Broken { int x = ; }")
    s.key("Return")
    s.type("class After {}")
    journey.wait_for(lambda: "class After {}" in editor.text(), "the typed classes", describe=app.describe)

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

    # The error's line deleted since the compile: its message leads nowhere, and the caret stays on
    # its line rather than going to the line that took the deleted one's place.
    app.go_to_line(12)
    s.key("Home", "shift+Down", "Delete")
    journey.wait_for(lambda: "class Broken" not in app.editor().text(), "the error's line deleted",
                     describe=app.describe)
    s.key("ctrl+Home")
    double_click_until(s, app.output_pane("Build"), "Hello.java:12:", lambda: app.focused_editor(),
                       "the editor in front again")
    journey.journey_pause(0.5)
    expect_equal(app.editor().caret_line()[0], 1, "the caret's line after the deleted line's message")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


def double_click_until(s, pane, text, done, what):
    """Double-clicks near the start of the line of the pane that holds `text` until `done()` answers;
    a loaded machine may take two clicks apart, and a person then double-clicks again."""
    whole = pane.text()
    x, y = pane.character_point(whole.rindex("\n", 0, whole.index(text)) + 3)
    for attempt in range(3):
        s.click_at(x, y, count=2)
        try:
            return journey.wait_for(done, what, timeout=10)
        except journey.JourneyFailure:
            if attempt == 2:
                raise
    return None


# The program runs until the journey lets it go on (a file appears), for at most a minute.
MAIN = """package demo;

public class Main {
    public static void main(String[] args) throws Exception {
        System.out.println("started");
        for (int i = 0; i < 600 && !new java.io.File("%s").exists(); i++)
            Thread.sleep(100);
        Helper.fail();
    }
}
"""
HELPER = """package demo;

class Helper {
    static void fail() {
        throw new IllegalStateException("boom");
    }
}
"""


@case
def a_stale_run_builds_then_runs_in_the_run_layout(s):
    work = s.path("work")
    go = s.path("go")
    workspace = journey.write_workspace(work, "Demo", {"demo/Main.java": MAIN % go, "demo/Helper.java": HELPER},
                                        ["src/demo/Main.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: "Main.java" in app.document_tabs(), "Main.java open", describe=app.describe)
    frame = app.main_window()
    expect(frame.find("page tab", "Search") is not None, "the Search tab shows before the run")

    # Nothing was built: the run asks, and Yes builds, then runs.
    app.menu("Run", "Execute")
    question = app.question(timeout=60)
    expect("Rebuild?" in question.text(), f"the run asks to rebuild: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: "started" in app.output_pane("Run").text(), "the run after the build", timeout=180,
                     describe=app.describe)
    expect(os.path.exists(os.path.join(work, "output", "classes", "demo", "Main.class")), "the build made Main.class")
    run = app.output_pane("Run").text()
    command = next((line for line in run.splitlines() if line.startswith(">Command:")), "")
    expect("java" in command and ".jmod" not in command, f"the run's class path holds no JDK module file: {command}")

    # While it runs the outputs have the bottom to themselves; its end brings the other tabs back.
    expect(frame.find("page tab", "Search") is None and frame.find("page tab", "Bookmarks") is None,
           "the run layout hides Search and Bookmarks while the program runs")
    journey.write(go, "")
    pane = journey.wait_for(lambda: (lambda p: p if "Helper.java:5)" in p.text() else None)(app.output_pane("Run")),
                            "the stack trace", timeout=60, describe=app.describe)
    journey.wait_for(lambda: frame.find("page tab", "Search") is not None, "the Search tab back after the run",
                     describe=app.describe)
    s.screenshot("after-run")

    # The trace's line of Helper opens Helper.java on the line that threw.
    def helper_on_line_five():
        editor = app.focused_editor()
        if editor is None or app.active_document_tab() != "Helper.java":
            return None
        return editor if editor.caret_line()[0] == 5 else None

    double_click_until(s, pane, "at demo.Helper.fail(Helper.java:5)", helper_on_line_five,
                       "Helper.java in front with the caret on line 5")
    expect("IllegalStateException" in app.editor().current_line_text(), "the caret's line is the throw")

    # The project's built-in run profile opens read-only, and says why and what to do instead.
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    journey.wait_for(lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"),
                                  None), "the row of the built-in profile", describe=profiles.dump).click()
    profiles.wait("push button", "Edit").click()
    editor = app.dialog("Run Profile")
    journey.wait_for(lambda: editor.find("label", match=lambda n: re.search(r"built-in\s+run\s+profile.*Duplicate",
                                                                            n.name, re.S)),
                     "the reason it cannot be changed", describe=editor.dump)
    s.screenshot("built-in-profile")
    s.key("Escape")
    journey.wait_for(lambda: not any(w.name == "Run Profile" for w in app.windows()), "the profile's dialog to close",
                     describe=app.describe)
    profiles.wait("push button", "Close").click()
    journey.wait_for(lambda: not any(w.name == "Run Profiles" for w in app.windows()), "Run Profiles to close",
                     describe=app.describe)
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
