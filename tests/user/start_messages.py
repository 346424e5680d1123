#!/usr/bin/python3
"""The questions and messages a start shows before its main window, and those the exit shows on its
way out, under the accessibility bridge (as on any desktop where a screen reader may run): each is
answered by a click, by Enter and by Esc, and the program goes on to its window, or keeps the text
the exit could not save."""
import os

import journey
from journey import case, expect, expect_equal

# How a box is answered: its button clicked, or a key.
ANSWERS = ("click", "Return", "Escape")


def flat(text):
    return " ".join(text.split())


def answer(s, question, how, button):
    if how == "click":
        question.press(button)
    else:
        s.key(how)


def start_and_answer(s, args, shown, button, how, ordinary_user=False):
    """Starts the program with args, answers the first box (which says `shown`) as `how` says, and
    answers any later box by its first button; the main window must come and the program end in order."""
    app = s.start(*args, wait_window=False, ordinary_user=ordinary_user)
    question = app.question(timeout=90)
    expect(question.says(shown), f"{how}: the box says {shown!r}: {flat(question.text())!r}")
    answer(s, question, how, button)
    for _ in range(3):
        later = app.question_within(4)
        if later is None:
            break
        later.press(later.buttons()[0])
    app.main_window(timeout=90)
    journey.journey_pause(2)
    expect(app.running(), f"{how}: the program still runs after the box was answered:\n{app.describe()}")
    app.wait_splash_gone()
    app.process.terminate()
    expect_equal(app.wait_exit(timeout=30), 0, f"{how}: the exit status")
    s.check_stderr(app)


@case
def an_unreadable_file_given_at_start_is_told_and_the_window_follows(s):
    secret = journey.write(s.path("work", "Secret.java"), "public class Secret {}\n")
    os.chmod(secret, 0)
    for how in ANSWERS:
        start_and_answer(s, [secret], f"Error: {secret} was not read.", "OK", how, ordinary_user=True)
        expect(os.stat(secret).st_mode & 0o777 == 0, "the file was left as it was")


@case
def every_box_before_the_window_is_answered_by_click_enter_and_escape(s):
    work = s.path("work")

    def workspace(name, files=("src/A.java",)):
        return journey.write_workspace(os.path.join(work, name), name, {"A.java": "class A {}\n"}, list(files))

    def project_version(cws, version):
        cpj = cws.replace(".cws", ".cpj")
        journey.write(cpj, journey.read(cpj).replace('"010100"', f'"{version}"'))
        return cpj

    def cut(path):
        text = journey.read(path)
        journey.write(path, text[: len(text) // 2])
        return path

    def locked(name):
        cws = workspace(name)
        os.chmod(cws, 0)
        return cws

    def locked_source(name):
        cws = workspace(name)
        os.chmod(os.path.join(work, name, "src", "A.java"), 0)
        return cws

    config = os.path.join(s.env["XDG_CONFIG_HOME"], "talvor")
    # Each: what the start is given (made anew for each answer: an answered start may mend it), a
    # piece of the box's text, its button, whether root's rights must go.
    cases = [
        (lambda n: [locked("Locked" + n)], "Locked", "OK", True),
        (lambda n: [locked_source("Secret" + n)], "A.java was not read", "OK", True),
        (lambda n: [project_version(workspace("Older" + n), "010000")], "older version", "Yes", False),
        (lambda n: [project_version(workspace("Newer" + n), "020000")], "newer version", "OK", False),
        (lambda n: [cut(workspace("Cut" + n))], "Cut", "OK", False),
        (lambda n: [workspace("Gone" + n, ["src/Gone.java", "src/A.java"])], "Gone.java not found", "OK", False),
        (None, "cannot be written", "OK", True),
    ]
    for make, shown, button, rights in cases:
        for how in ANSWERS:
            if make is not None:
                start_and_answer(s, make(how), shown, button, how, ordinary_user=rights)
                continue
            # The settings folder the program cannot write.
            os.makedirs(config, exist_ok=True)
            os.chmod(config, 0o555)
            try:
                start_and_answer(s, [], shown, button, how, ordinary_user=True)
            finally:
                os.chmod(config, 0o755)

@case
def a_save_refused_on_the_way_out_is_answered_by_click_enter_and_escape(s):
    """Exit with a changed file whose folder became read-only: the Save Files dialog's OK meets the
    refusal; the box is answered three ways and offers another name; cancelled, the program stays with
    the text ("nothing was closed"), and ends when told to discard it."""
    for how in ANSWERS:
        root = s.path("work", "Out" + how)
        cws = journey.write_workspace(root, "Out", {"A.java": "class A {}\n"}, ["src/A.java"])
        app = s.start(cws, ordinary_user=True)
        src = os.path.join(root, "src")
        s.key("ctrl+End")
        s.type("// kept\n")
        journey.wait_for(lambda: "// kept" in app.document_text().text(), "the typed line in the editor", describe=app.describe)
        os.chmod(os.path.join(src, "A.java"), 0o444)
        os.chmod(src, 0o555)
        try:
            app.menu("File", "Exit")
            app.dialog("Save Files").wait("push button", "OK").click()
            # The Save Files window stays behind it, itself a window with a text and buttons.
            question = app.question_saying("cannot be saved", timeout=60)
            expect(question.says("cannot be saved in place: the file is read-only"),
                   f"{how}: the box says why: {flat(question.text())!r}")
            answer(s, question, how, "OK")
            # The box offers another name: the chooser comes, and its Cancel leads back to the list.
            chooser = app.window("Save A.java as", timeout=60)
            expect(app.running(), f"{how}: the program still runs with the text it could not save:\n{app.describe()}")
            chooser.wait("push button", "Cancel").click()
            app.wait_closed("Save A.java as")
            told = app.question_saying("was not saved", timeout=60)
            expect(told.says("A.java was not saved; nothing was closed."), f"{how}: {flat(told.text())!r}")
            answer(s, told, how, "OK")
            journey.wait_for(lambda: not journey._safe(lambda: told.node.showing, False), f"{how}: the box answered",
                             describe=app.describe)
            files = journey._safe(lambda: app.dialog("Save Files", timeout=5), None)
            if files is not None:
                files.wait("push button", "Cancel").click()
                app.wait_closed("Save Files")
            expect("// kept" in app.document_text().text(), f"{how}: the text the exit could not save is in the editor")
            expect_equal(app.exit_discarding_changes(), 0, f"{how}: the exit status")
        finally:
            os.chmod(src, 0o755)
        expect_equal(journey.read(os.path.join(src, "A.java")), "class A {}\n", f"{how}: the file as it was")
        s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
