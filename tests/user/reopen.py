#!/usr/bin/python3
"""A workspace opened again: after a build and a run, closed from the project tree's menu and opened
again from the Start Page, round after round; and another workspace handed to the program by a
second start while a large project still parses. The window must answer throughout."""
import os

import journey
from journey import case, expect, expect_equal

# Classes with initializer blocks and a nested class: what the symbol model lets go of when a
# workspace closes.
def java_class(package, name, greeting=None):
    main = (f'    public static void main(String[] args) {{\n        System.out.println("{greeting}" + count);\n    }}\n'
            if greeting else "")
    return (f"package {package};\n\npublic class {name} {{\n    static int count;\n    static {{ count = 1; }}\n"
            f"    int own;\n    {{ own = count + 1; }}\n"
            f"    static class Part {{ static {{ count++; }} int twice(int n) {{ return n * 2; }} }}\n"
            f"    int next(int step) {{ int sum = own; for (int i = 0; i < step; i++) {{ sum += i; }} return sum; }}\n"
            f"{main}}}\n")


def project(root, name, classes, main):
    """A project `name` under root/name whose package `name` holds `classes` small classes and the
    class Main, which prints "NAME ran"."""
    folder = os.path.join(root, name)
    for i in range(classes):
        journey.write(os.path.join(folder, "src", name, f"C{i}.java"), java_class(name, f"C{i}"))
    journey.write(os.path.join(folder, "src", name, "Main.java"), java_class(name, "Main", f"{name} ran "))
    journey.write(os.path.join(folder, f"{name}.cpj"), journey.project_xml(main_class=main))
    return f"{name}/{name}.cpj"


def answer_questions(app, answers, within=3):
    """Answers each question that shows within `within` seconds of the last, by the button `answers`
    gives for a piece of its text; a question not foreseen fails."""
    while True:
        question = app.question_within(within)
        if question is None:
            return
        text = " ".join(question.text().split())
        button = next((b for t, b in answers.items() if t in text), None)
        expect(button is not None, f"an unforeseen question: {text!r} {question.buttons()}")
        question.press(button)
        journey.journey_pause()


def close_from_tree(app, workspace_name):
    """The workspace's row in the project tree, its menu, Close Workspace; nothing is saved."""
    row = app.main_window().wait("tree item", f"Workspace {workspace_name}", timeout=60)
    _, _, _, h = row.extents()
    row.click(button=3, at=(24, h // 2))
    menu = app.context_menu()
    journey.wait_for(lambda: menu.find("menu item", match=lambda n: n.name.startswith("Close")),
                     "Close in the workspace's menu", describe=menu.dump).click()
    answer_questions(app, {"Save": "No"})


@case
def a_workspace_built_and_run_closes_and_opens_again_from_the_start_page(s):
    root = s.path("work", "pair")
    # The active project large enough that its files still parse when the run has ended.
    projects = [project(root, "alpha", 1200, "alpha.Main"), project(root, "beta", 40, "beta.Main")]
    workspace = journey.write_workspace_of(root, "pair", projects)
    app = s.start(workspace)
    frame = app.main_window()
    for round in range(1, 6):
        for name in ("alpha", "beta"):
            frame.wait("tree item", f"Project {name}", timeout=120)
        # The active project built and run; then closed at once.
        build = app.build_project()
        expect(">Build Process Completed" in build, f"round {round}: the build completed:\n{build[-2000:]}")
        app.menu("Run", "Execute")
        journey.wait_for(lambda: "alpha ran 1" in app.output_pane("Run").text(),
                         f"round {round}: the run's output in the Run pane", timeout=120, describe=app.describe)
        close_from_tree(app, "pair")
        frame.wait("tree item", "No Workspace", timeout=60)
        # The Start Page lists the workspace among the recent ones; its link opens it.
        if "Start Page" not in app.document_tabs():
            app.menu("View", "Start Page")
        link = journey.wait_for(lambda: next((n for n in frame.find_all("link") if n.name == "pair.cws"), None),
                                f"round {round}: the workspace's link on the Start Page", timeout=60,
                                describe=app.describe)
        link.click(at=(4, link.extents()[3] // 2))
        answer_questions(app, {"Save": "No"})
        journey.wait_for(lambda: frame.find("tree item", "Workspace pair"),
                         f"round {round}: the workspace to open again", timeout=120, describe=app.describe)
    frame.wait("tree item", "Project beta", timeout=120)
    expect_equal(app.exit({"Save": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def another_workspace_handed_over_while_a_large_project_parses(s):
    big_root = s.path("work", "big")
    big = journey.write_workspace_of(big_root, "big", [project(big_root, "big", 3000, "big.Main")])
    small_root = s.path("work", "small")
    small = journey.write_workspace_of(small_root, "small", [project(small_root, "small", 3, "small.Main")])
    app = s.start(big)
    frame = app.main_window()
    # Handed over 1.5, 2 and 2.5 s after the large project shows, while its files still parse; the
    # small one back to the large one after each.
    for delay in (1.5, 2.0, 2.5):
        frame.wait("tree item", "Project big", timeout=120)
        journey.journey_pause(delay)
        status, _, err = s.run_program(small, without_display=True)
        expect_equal(status, 0, f"the hand-over's exit status (stderr: {err!r})")
        answer_questions(app, {"Save": "No", "Close current workspace?": "OK"})
        journey.wait_for(lambda: frame.find("tree item", "Project small"), "the handed-over workspace to open",
                         timeout=120, describe=app.describe)
        status, _, err = s.run_program(big, without_display=True)
        expect_equal(status, 0, f"the hand-over's exit status (stderr: {err!r})")
        answer_questions(app, {"Save": "No", "Close current workspace?": "OK"})
    frame.wait("tree item", "Project big", timeout=120)
    expect_equal(app.exit({"Save": "No"}), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
