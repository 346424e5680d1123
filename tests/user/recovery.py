#!/usr/bin/python3
"""However the program ends, what was typed is not lost: a signal while a dialog, a question or a file
chooser is open, Ctrl+C in its terminal, a kill after a pause, the display going away. Each time the
next start offers the typed text back."""
import os
import signal
import time

import journey
from journey import case, expect, expect_equal

TYPED = "// typed before the program ended"


def sample_path(s):
    return os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "Hello.java")


def start_and_type(s, text=TYPED, **start):
    """The sample's Hello.java, with a line typed at its end and not saved."""
    app = s.start(**start)
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java",
                     describe=app.describe)
    editor = app.focus_editor()
    s.key("ctrl+End")
    s.type(text)
    journey.wait_for(lambda: text in editor.text(), "the typed text in the editor", describe=app.describe)
    return app


def ended(s, app, number, status=0):
    s.signal(app, number)
    expect_equal(app.wait_exit(timeout=15), status, f"the exit status after signal {number}")
    s.check_stderr(app)


def offered_back(s, text=TYPED, names=("Hello.java",)):
    """The next start asks about the kept documents; Yes brings the text back. The file on disk was
    never written."""
    on_disk = journey.read(sample_path(s))
    app = s.start()
    question = app.question(timeout=60)
    for name in names:
        expect(question.says(name), f"the question names {name}: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: any(t.startswith("Hello.java") for t in app.document_tabs()), "Hello.java offered back",
                     timeout=60, describe=app.describe)
    app.page_tab(next(t for t in app.document_tabs() if t.startswith("Hello.java"))).click()
    expect(text in app.focus_editor().text(), "the typed text is back in Hello.java")
    expect(TYPED not in on_disk, "the file on disk holds none of it")
    return app


def offered_back_and_exited(s, **offered):
    """offered_back, then File > Exit with the changes discarded; that session's standard error clean."""
    app = offered_back(s, **offered)
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def sigterm_with_about_open_then_with_the_recovery_question_open(s):
    app = start_and_type(s)
    app.menu("Help", "About TALVOR...")
    app.dialog("About TALVOR")
    ended(s, app, signal.SIGTERM)

    # Ended again while the next start's question waits: the copies wait for a later start.
    again = s.start()
    again.question(timeout=60)
    ended(s, again, signal.SIGTERM)

    offered_back_and_exited(s)


@case
def a_start_while_the_program_ends_opens_its_file_itself(s):
    app = start_and_type(s)
    app.menu("Help", "About TALVOR...")
    app.dialog("About TALVOR")
    greeting = journey.write(s.path("work", "Greeting.java"), "public class Greeting {}\n")
    s.signal(app, signal.SIGTERM)
    # Started at once, as a file manager does: it waits for the ending program to go, then opens it.
    again = s.start(greeting)
    expect_equal(app.wait_exit(timeout=15), 0, "the exit status of the program that ended")
    s.check_stderr(app)
    question = again.question(timeout=60)
    expect(question.says("Hello.java"), f"the kept text is offered: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: "Greeting.java" in again.document_tabs(), "Greeting.java opened by the new start",
                     timeout=60, describe=again.describe)
    again.process.terminate()
    again.wait_exit(timeout=30)
    s.check_stderr(again)


@case
def sigterm_with_the_save_question_of_exit_open(s):
    app = start_and_type(s)
    # A new, unnamed document with its own text: kept as well.
    s.key("ctrl+n")
    app.dialog("New File", timeout=60).wait("push button", "OK").click()
    journey.wait_for(lambda: any(t.startswith("Untitled") for t in app.document_tabs()), "an untitled document",
                     timeout=60, describe=app.describe)
    untitled = next(t for t in app.document_tabs() if t.startswith("Untitled"))
    editor = app.focus_editor()
    s.key("ctrl+End")
    s.type("// in the untitled one")
    journey.wait_for(lambda: "// in the untitled one" in editor.text(), "the text typed in it", describe=app.describe)
    app.menu("File", "Exit")
    journey.wait_for(lambda: app._open_question() is not None or
                     any(w.name == "Save Files" for w in app.windows()), "the exit's question about saving",
                     describe=app.describe)
    ended(s, app, signal.SIGTERM)

    app = offered_back(s, names=("Hello.java", untitled.rstrip("*")))
    tab = next(t for t in app.document_tabs() if t.startswith("Untitled"))
    app.page_tab(tab).click()
    expect("// in the untitled one" in app.focus_editor().text(), "the untitled document's text is back")
    app.process.terminate()
    app.wait_exit(timeout=30)
    s.check_stderr(app)


@case
def sigterm_with_the_save_as_chooser_open(s):
    app = start_and_type(s)
    app.menu("File", "Save Hello.java as")
    chooser = app.window(role="file chooser", timeout=60)
    journey.wait_for_listed_folder(chooser)
    ended(s, app, signal.SIGTERM)
    offered_back_and_exited(s)


@case
def ctrl_c_in_the_terminal_keeps_the_text(s):
    app = start_and_type(s)
    ended(s, app, signal.SIGINT)
    offered_back_and_exited(s)


@case
def a_kill_after_a_pause_keeps_the_text(s):
    app = start_and_type(s)
    # A person's pause: the text is copied aside once the typing rests.
    time.sleep(3)
    s.signal(app, signal.SIGKILL)
    app.wait_exit(timeout=15)
    offered_back_and_exited(s)


@case
def a_kill_one_second_into_continuous_typing_keeps_what_came_before(s):
    """Typing that never pauses is copied all the same: a kill a second into it loses at most about
    that second."""
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java",
                     describe=app.describe)
    app.focus_editor()
    s.key("ctrl+End")
    burst = "// typed without a pause, then killed mid-word"
    # About forty keys a second, as a fast typist; the kill follows the last key at once.
    s.type(burst[:40], delay_ms=25)
    s.signal(app, signal.SIGKILL)
    app.wait_exit(timeout=15)

    # What a busy machine let the program take of the keys before the kill varies; what it took a
    # second before is offered back.
    again = offered_back(s, text=burst[:1])
    line = again.focus_editor().text().rstrip("\n").rsplit("\n", 1)[-1]
    expect(line and burst.startswith(line), f"the text offered back is what was typed first: {line!r}")
    expect_equal(again.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(again)


def killed_after_a_pause(s):
    """Hello.java typed into, copied aside once the typing rests, then the program killed."""
    app = start_and_type(s)
    time.sleep(3)
    s.signal(app, signal.SIGKILL)
    app.wait_exit(timeout=15)


@case
def a_kill_then_a_change_on_disk_asks_before_ctrl_s_writes_over_it(s):
    killed_after_a_pause(s)
    path = sample_path(s)
    with open(path, "a") as f:
        f.write("// appended by another program\n")
    theirs = journey.read(path)
    app = s.start()
    question = app.question(timeout=60)
    text = " ".join(question.text().split())
    expect(f"{path} (changed on disk since: Save asks before it writes over the change)" in text,
           f"the offer says the file changed since its text was kept: {text!r}")
    question.press("Yes")
    journey.wait_for(lambda: "Hello.java*" in app.document_tabs(), "Hello.java offered back", timeout=60,
                     describe=app.describe)
    app.page_tab("Hello.java*").click()
    expect(TYPED in app.focus_editor().text(), "the typed text is back")
    s.key("ctrl+s")
    asked = app.question(timeout=60)
    # The box wraps its text where the path's length puts the breaks.
    said = " ".join(asked.text().split())
    expect("changed by another program" in said, f"Ctrl+S asks first: {said!r}")
    asked.press("Cancel")
    journey.journey_pause(1)
    expect_equal(journey.read(path), theirs, "the file after Cancel: the other program's line is kept")
    expect(TYPED in app.editor().text(), "the editor keeps the typed text")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_kill_then_the_file_deleted_brings_the_text_back_under_its_name(s):
    killed_after_a_pause(s)
    path = sample_path(s)
    os.remove(path)
    app = s.start()
    # Two things to tell, in either order: the workspace's document is gone, and its text was kept.
    offered = False
    while not offered:
        question = app.question(timeout=60)
        text = " ".join(question.text().split())
        if "not found" in text:
            expect("Hello.java" in text, f"the message names the missing file: {text!r}")
            question.press("OK")
            journey.journey_pause()
            continue
        expect(f"{path} (the file no longer exists: Save writes it there again)" in text,
               f"the offer says the file no longer exists: {text!r}")
        question.press("Yes")
        offered = True
    journey.wait_for(lambda: "Hello.java*" in app.document_tabs(), "the kept text back under its own name",
                     timeout=60, describe=app.describe)
    expect(not any(t.startswith("Untitled") for t in app.document_tabs()),
           f"no untitled document stands for it: {app.document_tabs()}")
    app.page_tab("Hello.java*").click()
    expect(TYPED in app.focus_editor().text(), "the typed text is back")
    s.key("ctrl+s")
    journey.wait_for(lambda: os.path.isfile(path) and TYPED in journey.read(path), "Ctrl+S writes the file again",
                     timeout=30, describe=app.describe)
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the saved tab", describe=app.describe)
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def the_display_gone_keeps_the_text(s):
    server, display = s.second_display()
    with s.on_display(display):
        app = start_and_type(s, extra_env={"DISPLAY": display})
    server.kill()
    server.wait(timeout=10)
    status = app.wait_exit(timeout=30)
    expect(status != 0, f"the program ends with a failure status when its display is gone: {status}")
    expect("keeping the unsaved text" in app.stderr(), f"it says so: {app.stderr()[-400:]!r}")
    offered_back_and_exited(s)


@case
def a_config_folder_that_takes_nothing_keeps_the_text_elsewhere(s):
    # The config folder cannot hold the copies (a file stands where their folder would be, as a full
    # or broken disk leaves it): they go to the runtime folder, and the next start finds them there.
    blocker = journey.write(os.path.join(s.config, "talvor", "recovery"), "not a folder")
    app = start_and_type(s)
    ended(s, app, signal.SIGTERM)
    expect_equal(journey.read(blocker), "not a folder", "what stood in the config folder")
    offered_back_and_exited(s)


def open_replace(s, app):
    app.menu("Search", "Replace...")
    app.dialog("Search", timeout=60)


def open_chooser(s, app):
    app.menu("File", "Open...")
    journey.wait_for_listed_folder(app.window(role="file chooser", timeout=60))


def open_project_properties(s, app):
    frame = app.main_window()
    journey.wait_for(lambda: frame.find("tree item", "Project Hello"), "the tree row of the project", timeout=60,
                     describe=frame.dump).click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    app.dialog("Project Properties", timeout=60)


@case
def a_signal_with_any_dialog_open_ends_in_order_within_its_deadline(s):
    """Each dialog under each signal: the orderly end finishes, the deadline never has to end it, and
    the typed text is offered back."""
    dialogs = (("Replace", open_replace), ("the file chooser", open_chooser),
               ("Project Properties", open_project_properties))
    for name, open_dialog in dialogs:
        for number in (signal.SIGINT, signal.SIGTERM):
            # The sample's workspace by its path once the first start made it: an exit that discarded
            # the changes closed it.
            sample = os.path.join(os.path.dirname(os.path.dirname(sample_path(s))), "Hello.cws")
            app = s.start(*([sample] if os.path.exists(sample) else []))
            journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java",
                             describe=app.describe)
            editor = app.focus_editor()
            s.key("ctrl+End")
            s.type(TYPED)
            journey.wait_for(lambda: TYPED in editor.text(), "the typed text in the editor", describe=app.describe)
            open_dialog(s, app)
            ended(s, app, number)
            said = app.stderr()
            expect("did not end in time" not in said and "still runs after" not in said,
                   f"{name}, signal {number}: the end ran in order: {said[-600:]!r}")
            offered_back_and_exited(s)


if __name__ == "__main__":
    journey.main()
