#!/usr/bin/python3
"""What the program cannot use, it names with the reason, where a person looks: a class path whose
archives are missing or hold a class too large to read, a workspace whose layout file is garbage, a
project whose source folder is gone, a file whose byte order mark its bytes break, a file that is no
UTF-8 (its text reaches the accessibility tree as characters, without a warning on standard error)."""
import os
import re
import subprocess
import zipfile

import journey
from journey import case, expect, expect_equal


def flat(text):
    return " ".join(text.split())  # a message box breaks long lines


def no_question_for(app, seconds):
    """The message box that opens within the seconds, if any."""
    try:
        return journey.wait_for(lambda: journey._safe(app._open_question, None), "another message box",
                                timeout=seconds)
    except journey.JourneyFailure:
        return None


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


@case
def a_garbage_layout_file_is_named_and_kept(s):
    root = s.path("work", "shop")
    cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n"}, ["src/Shop.java"])
    cwi = os.path.join(root, "Shop.cwi")
    garbage = "\x00\x01 this is no layout <<<\n"
    journey.write(cwi, garbage)
    app = s.start(cws, wait_window=False)
    question = app.question(timeout=90)
    text = flat(question.text())
    expect(f"{cwi}, cannot be read" in text and "No documents or bookmarks are restored from it" in text,
           f"the message names the layout file and what it means: {text!r}")
    question.press("OK")
    app.main_window()
    app.wait_splash_gone()
    expect("Shop.java" not in app.document_tabs(), f"no document is opened from it: {app.document_tabs()}")
    # The exit cannot write the layout over it either: it says so, and Yes ends the program.
    expect_equal(app.exit({"Close the workspace without saving them?": "Yes"}), 0, "the exit status")
    expect_equal(journey.read(cwi), garbage, "the layout file, kept as it was")
    s.check_stderr(app)


@case
def a_missing_source_folder_is_named_by_the_build(s):
    root = s.path("work", "shop")
    cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n"}, ["src/Shop.java"])
    app = s.start(cws)
    journey.wait_for(lambda: "Shop.java" in app.document_tabs(), "Shop.java", describe=app.describe)
    # Another program takes the folder away while the workspace is open.
    subprocess.run(["rm", "-rf", os.path.join(root, "src")], check=True)
    # The open file went with it: that is told first.
    told = app.question(timeout=60)
    expect("deleted" in " ".join(told.text().split()), "the open file's deletion is told")
    told.press("OK")
    app.menu("Build", "Build Project")
    folder = os.path.join(root, "src")
    told = journey.wait_for(
        lambda: (lambda t: t if f"The source folder {folder} of project Shop does not exist" in t else None)(
            app.output_pane("Build").text()), "the Build pane to name the missing folder", timeout=120,
        describe=app.describe)
    expect("no source files" not in told, f"javac is not started only to say it has no sources:\n{told}")
    expect(not os.path.exists(folder), "the build did not write the deleted file back")
    # The deleted file's text is still only in the editor: the exit asks about it.
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_utf16_file_with_an_odd_byte_count_is_told_once_and_why(s):
    path = write_bytes(s.path("work", "Odd.txt"), b"\xff\xfe" + "odd".encode("utf-16-le") + b"!")
    app = s.start(path, wait_window=False)
    question = app.question(timeout=90)
    text = flat(question.text())
    expect("begins with the mark of UTF-16LE but its bytes are no UTF-16LE text" in text,
           f"the first message says why: {text!r}")
    question.press("OK")
    again = no_question_for(app, 4)
    expect(again is None, f"one message only, yet also: {again and again.text()!r}")
    app.main_window()
    journey.wait_for(lambda: "Odd.txt" in app.document_tabs(), "Odd.txt open", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def no_utf8_reaches_the_accessibility_tree_as_characters(s):
    path = write_bytes(s.path("work", "Latin1.txt"), b"caf\xe9 cr\xe8me br\xfbl\xe9e\nsecond line\n")
    app = s.start(path, wait_window=False)
    question = app.question(timeout=90)
    expect(question.says("Unexpected characters detected."), f"the file is told to be no text: {question.text()!r}")
    question.press("OK")
    app.main_window()
    journey.wait_for(lambda: "Latin1.txt" in app.document_tabs(), "Latin1.txt open", describe=app.describe)
    editor = app.document_text()
    # Each byte that is no character stands as U+FFFD, and the offsets still count the control's.
    shown = "caf\ufffd cr\ufffdme br\ufffdl\ufffde\nsecond line\n"
    expect_equal(editor.text(), shown, "the editor's text")
    expect_equal(editor.acc.queryText().getText(3, 10), shown[3:10], "a range of it")
    expect_equal(app.exit(), 0, "the exit status")
    complaints = [line for line in app.stderr().splitlines() if re.search(r"UTF-8|utf8|atk-bridge", line)]
    expect(not complaints, "standard error stays clean:\n" + "\n".join(complaints[:10]))
    s.check_stderr(app)


@case
def unusable_class_path_archives_are_named(s):
    root = s.path("work", "lib")
    big = os.path.join(root, "lib", "big.jar")
    os.makedirs(os.path.dirname(big), exist_ok=True)
    # A class entry larger than any class file may be (zeros: the jar itself stays small).
    with zipfile.ZipFile(big, "w", zipfile.ZIP_DEFLATED) as jar:
        jar.writestr("p/Small.class", b"\xca\xfe\xba\xbe" + bytes(64))
        with jar.open("p/Big.class", "w", force_zip64=True) as entry:
            entry.write(b"\xca\xfe\xba\xbe")
            for _ in range(70):
                entry.write(bytes(1 << 20))
    missing = os.path.join(root, "lib", "missing.jar")
    source = "class A {\n    void f(p.Big big) {\n        \n    }\n}\n"
    cws = journey.write_workspace(root, "Lib", {"A.java": source}, ["src/A.java"],
                                  classpath=("./lib/missing.jar", "./lib/big.jar"))
    app = s.start(cws)
    journey.wait_for(lambda: "A.java" in app.document_tabs(), "A.java", describe=app.describe)
    # The big class is read when its members are asked for.
    app.editor().click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("big.")
    wanted = {
        missing: "does not exist: nothing is read from it",
        big: "its entry p/Big.class is larger than",
    }

    def told():
        lines = app.output_pane("Build").text().splitlines()
        found = {jar: next((line for line in lines if jar in line), None) for jar in wanted}
        return found if all(found.values()) else None

    lines = journey.wait_for(told, "the Build pane to name both archives", timeout=90,
                             describe=lambda: app.output_pane("Build").text())
    for jar, why in wanted.items():
        expect(why in lines[jar], f"the line says why: {lines[jar]!r}")
    s.key("Escape")
    # A build empties the pane: what holds for the class path javac reads is told again there.
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: "Build Process" in app.output_pane("Build").text(), "the build to end", timeout=180,
                     describe=lambda: app.output_pane("Build").text())
    lines = told()
    expect(lines is not None, "after the build the Build pane still names both archives:\n" +
           app.output_pane("Build").text())
    for jar, why in wanted.items():
        expect(why in lines[jar], f"the line says why after the build: {lines[jar]!r}")
    # The build saved the file first: nothing is left to ask about.
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def files_of_a_newer_version_are_told_and_not_written_back(s):
    root = s.path("work", "shop")
    cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n"}, ["src/Shop.java"])
    cwi = os.path.join(root, "Shop.cwi")
    newer = {}
    for path in (cws, cwi):
        text = journey.read(path).replace('<project version="010100">', '<project version="020000">')
        # What only the newer version knows.
        text = text.replace("</project>", '    <target name="sharing" mode="team" />\n</project>')
        journey.write(path, text)
        newer[path] = text
    app = s.start(cws, wait_window=False)
    told = set()
    for _ in range(2):
        question = app.question(timeout=90)
        text = flat(question.text())
        expect("was written by a newer version" in text and "does not write over it" in text,
               f"the message says why: {text!r}")
        told.update(path for path in newer if path in text)
        question.press("OK")
    expect_equal(told, set(newer), "the files named")
    app.main_window()
    journey.wait_for(lambda: "Shop.java" in app.document_tabs(), "Shop.java", describe=app.describe)
    # The exit writes the open documents' list; over the newer file it asks first.
    expect_equal(app.exit({"Close the workspace without saving them?": "Yes"}), 0, "the exit status")
    for path, text in newer.items():
        expect_equal(journey.read(path), text, f"{os.path.basename(path)}, kept as the newer version wrote it")
    s.check_stderr(app)


@case
def a_file_name_that_is_no_utf8_is_told(s):
    folder = s.path("work")
    os.makedirs(folder, exist_ok=True)
    name = os.fsencode(folder) + b"/caf\xe9.txt"
    with open(name, "wb") as f:
        f.write(b"text\n")
    app = s.start(os.fsdecode(name), wait_window=False)
    question = app.question(timeout=90)
    text = flat(question.text())
    expect(f"{folder}/caf\ufffd.txt cannot be opened: its name holds bytes that are no UTF-8 text" in text,
           f"the message names the file and says why: {text!r}")
    question.press("OK")
    app.main_window()
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_settings_folder_that_cannot_be_written_is_told_once(s):
    # A file where the settings folder should be: nothing can be written there, whoever runs it.
    folder = os.path.join(s.config, "talvor")
    journey.write(folder, "not a folder\n")
    path = journey.write(s.path("work", "Notes.txt"), "notes\n")
    app = s.start(path, wait_window=False)
    question = app.question(timeout=90)
    text = flat(question.text())
    expect(f"The settings folder {folder} cannot be written: a file stands where the folder should be" in text
           and "This session goes on" in text, f"the message names the folder and says why: {text!r}")
    question.press("OK")
    app.main_window()
    journey.wait_for(lambda: "Notes.txt" in app.document_tabs(), "Notes.txt open", describe=app.describe)
    again = no_question_for(app, 4)
    expect(again is None, f"one message only, yet also: {again and again.text()!r}")
    # The session goes on: typing and saving work.
    app.focus_editor()
    s.type("more ")
    s.key("ctrl+s")
    journey.wait_for(lambda: "more" in journey.read(path), "the file saved",
                     describe=lambda: journey.read(path))
    # The exit still offers to try the settings again (the folder may have been mended meanwhile).
    expect_equal(app.exit({"Changed settings or profiles could not be written": "No"}), 0, "the exit status")
    expect_equal(journey.read(folder), "not a folder\n", "the file in the folder's place, as it was")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
