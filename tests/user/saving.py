#!/usr/bin/python3
"""Saving as a person meets it on a real disk: a file another program changed meanwhile, a file or
folder that cannot be written, a disk that is full, a file in UTF-16. Nothing is overwritten without
a question, nothing typed is lost, and every refusal says why."""
import os
import stat
import subprocess
import time

import journey
from journey import case, expect, expect_equal


def sample_file(s):
    return os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "Hello.java")


def open_sample(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    return app, app.focus_editor()


def type_at_end(s, app, editor, text):
    s.key("ctrl+End")
    s.type(text)
    journey.wait_for(lambda: text in editor.text(), f"{text!r} in the editor", describe=app.describe)


def declined_reload(app):
    question = app.question(timeout=60)
    expect("modified externally, reload?" in " ".join(question.text().split()),
           f"the change is asked about: {question.text()!r}")
    question.press("No")
    journey.journey_pause(1)
    app.focus_editor()


@case
def ctrl_s_after_another_program_appended_asks_first(s):
    app, editor = open_sample(s)
    path = sample_file(s)
    type_at_end(s, app, editor, "// mine")

    # Another program appends while the window keeps the focus: asked at once; No keeps the editor's
    # text, and Ctrl+S asks before it writes over the change; Cancel keeps both.
    with open(path, "a") as f:
        f.write("// theirs\n")
    theirs = journey.read(path)
    declined_reload(app)
    s.key("ctrl+s")
    question = app.question()
    # The box wraps its text where the path's length puts the breaks.
    said = " ".join(question.text().split())
    expect("changed by another program" in said, f"the question says why: {said!r}")
    question.press("Cancel")
    journey.journey_pause(1)
    expect_equal(journey.read(path), theirs, "the file after Cancel")
    expect("// mine" in editor.text(), "the editor keeps its text after Cancel")

    # Yes overwrites with the editor's text.
    s.key("ctrl+s")
    app.question().press("Yes")
    journey.wait_for(lambda: "// mine" in journey.read(path), "the editor's text on disk", describe=app.describe)
    expect("// theirs" not in journey.read(path), "the outside line is replaced, as asked")

    # No takes the disk's text instead.
    type_at_end(s, app, editor, "// typed again")
    with open(path, "a") as f:
        f.write("// theirs again\n")
    declined_reload(app)
    s.key("ctrl+s")
    app.question().press("No")
    journey.wait_for(lambda: "// theirs again" in app.editor().text(), "the disk's text in the editor",
                     describe=app.describe)
    expect("// typed again" not in journey.read(path), "the file keeps the other program's text")
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the tab without its modified mark",
                     describe=app.describe)
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def ctrl_s_after_a_declined_reload_still_asks(s):
    """No to the reload question keeps the editor's text; it is no leave to write over the other
    program's line: Ctrl+S asks all the same."""
    app, editor = open_sample(s)
    path = sample_file(s)
    type_at_end(s, app, editor, "// mine")
    with s.elsewhere(app):
        with open(path, "a") as f:
            f.write("// theirs\n")
    theirs = journey.read(path)
    declined_reload(app)
    expect("// mine" in app.editor().text(), "No keeps the editor's text")

    s.key("ctrl+s")
    asked = app.question_within(10)
    expect(asked is not None, f"Ctrl+S asks before it writes over the other program's line: "
                              f"{journey.read(path)[-60:]!r}")
    said = " ".join(asked.text().split())
    expect("changed by another program" in said, f"the question says why: {said!r}")
    asked.press("Cancel")
    journey.journey_pause(1)
    expect_equal(journey.read(path), theirs, "the file after Cancel: the other program's line is kept")
    expect("// mine" in app.editor().text(), "the editor keeps its text after Cancel")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_read_only_file_says_why_and_keeps_the_text(s):
    app, editor = open_sample(s)
    path = sample_file(s)
    original = journey.read(path)
    os.chmod(path, 0o444)
    type_at_end(s, app, editor, "// kept")
    s.key("ctrl+s")
    question = app.question()
    expect(question.says("read-only") and question.says("Hello.java"),
           f"the message names the file and why: {question.text()!r}")
    question.press("OK")

    # The chooser follows; the same name again is refused with the reason, the text stays.
    chooser = app.window(role="file chooser", timeout=60)
    journey.type_into_chooser(s, chooser, path)
    s.key("Return")
    confirm = journey.wait_for(lambda: next((w for w in app.windows() if w.find("push button", "Replace")), None),
                               "the chooser's question about the existing file", describe=app.describe)
    confirm.wait("push button", "Replace").click()
    refused = app.question(timeout=60)
    expect("was not saved" in refused.text() and "read-only" in refused.text(),
           f"the refusal says why: {refused.text()!r}")
    refused.press("OK")
    journey.journey_pause(1)
    expect_equal(journey.read(path), original, "the read-only file")
    expect("Hello.java*" in app.document_tabs(), f"the tab keeps its modified mark: {app.document_tabs()}")
    app.page_tab("Hello.java*").click()
    expect("// kept" in app.focus_editor().text(), "the typed text is still there")
    os.chmod(path, 0o644)
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_full_disk_is_told_once_per_change(s):
    # No file the program writes may grow beyond 64 KiB: the backup copy of a larger file fails as
    # on a full disk, while the small files of the session (settings, workspace, log) are written.
    root = s.path("work", "big")
    body = "".join(f"    int field{i} = {i};\n" for i in range(4000))
    cws = journey.write_workspace(root, "Big", {"Big.java": "public class Big {\n" + body + "}\n"},
                                  ["src/Big.java"])
    app = s.start(cws, file_size_limit=64 * 1024)
    journey.wait_for(lambda: "Big.java" in app.document_tabs(), "Big.java", describe=app.describe)
    editor = app.focus_editor()
    s.key("ctrl+Home")
    s.type("/* a */")
    question = app.question(timeout=60)
    expect(question.says("backup") and question.says("Big.java"),
           f"the message names the backup copy: {question.text()!r}")
    question.press("OK")
    editor = app.focus_editor()
    again = app.question_within(10)
    expect(again is None, f"no second box without a change: {again and again.text()!r}")
    s.type("/* b */")
    app.question(timeout=60).press("OK")
    app.focus_editor()
    expect("/* b */" in app.editor().text(), "the text typed stays in the editor")
    app.process.terminate()
    app.wait_exit(timeout=30)
    s.check_stderr(app)


class SmallDisk:
    """A file system of its own, `kib` KiB large (a tmpfs: the journeys run as root), at a folder of
    the session; unmounted when the journey leaves it, whatever happened."""

    def __init__(self, s, name, kib):
        self.folder = s.path(name)
        os.makedirs(self.folder, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={kib}k,mode=0755", "tmpfs", self.folder], check=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        subprocess.run(["umount", "-l", self.folder], check=False)

    def fill(self):
        """Writes a file until the disk takes no more; returns its path."""
        path = os.path.join(self.folder, "filler")
        fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while True:
                os.write(fd, b"\0" * 4096)
        except OSError:
            pass
        finally:
            os.close(fd)
        return path


@case
def exit_on_a_full_disk_says_why_and_keeps_the_documents(s):
    with SmallDisk(s, "disk", 512) as disk:
        root = os.path.join(disk.folder, "shop")
        cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n", "Cart.java": "class Cart {}\n"},
                                      ["src/Shop.java", "src/Cart.java"])
        cwi = os.path.join(root, "Shop.cwi")
        app = s.start(cws)
        journey.wait_for(lambda: {"Shop.java", "Cart.java"} <= set(app.document_tabs()), "the workspace's documents",
                         timeout=60, describe=app.describe)
        layout = journey.read(cwi)
        filler = disk.fill()

        # The first Exit says why it cannot keep the workspace's documents, and asks.
        app.menu("File", "Exit")
        question = app.question(timeout=60)
        text = " ".join(question.text().split())
        expect(f"could not be saved to {cwi}" in text and "the disk is full" in text,
               f"the question names the file and the reason: {text!r}")
        question.press("No")
        journey.journey_pause(2)
        expect(app.running(), "No keeps the program open")
        expect({"Shop.java", "Cart.java"} <= set(app.document_tabs()),
               f"No keeps the documents open: {app.document_tabs()}")
        expect_equal(journey.read(cwi), layout, "the layout file, untouched")

        # Room again: the next Exit ends with nothing more to ask, and the layout lists both.
        os.remove(filler)
        expect_equal(app.exit(), 0, "the exit status")
        for name in ("Shop.java", "Cart.java"):
            expect(name in journey.read(cwi), f"the layout lists {name}")
        s.check_stderr(app)


@case
def a_utf16_file_is_saved_as_utf16(s):
    path = s.path("work", "Notes.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write("\ufeffcafé notes\n".encode("utf-16-le"))
    app = s.start(path)
    journey.wait_for(lambda: "Notes.txt" in app.document_tabs(), "Notes.txt", describe=app.describe)
    editor = app.focus_editor()
    expect("café notes" in editor.text(), f"the text shows as characters: {editor.text()!r}")
    s.key("ctrl+End")
    s.type("naive")
    journey.wait_for(lambda: "naive" in editor.text(), "the typed text", describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: "Notes.txt" in app.document_tabs(), "the saved tab", describe=app.describe)
    with open(path, "rb") as f:
        saved = f.read()
    expect(saved.startswith(b"\xff\xfe"), f"the file keeps its byte order mark: {saved[:4]!r}")
    decoded = subprocess.run(["iconv", "-f", "UTF-16", "-t", "UTF-8", path], capture_output=True)
    expect_equal(decoded.returncode, 0, f"iconv reads the file as UTF-16 ({decoded.stderr!r})")
    expect_equal(decoded.stdout.decode("utf-8"), "café notes\nnaive", "the text iconv reads")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


def save_files_rows(listing, names):
    """{document name: its check cell} in the Save Files list: the cell left of the name in its row."""
    cells = [c for c in listing.find_all("table cell")]
    rows = {}
    for name in names:
        index = next((i for i, c in enumerate(cells) if c.name.endswith(name)), None)
        expect(index is not None and index > 0, f"{name} is listed with a check: {[c.name for c in cells]}")
        rows[name] = cells[index - 1]
    return rows


@case
def save_files_saves_the_checked_documents_and_cancel_keeps_everything(s):
    root = s.path("work", "Two")
    before = "package a;\n\npublic class {0} {{\n}}\n"
    path = journey.write_workspace(root, "Two", {"a/Alpha.java": before.format("Alpha"),
                                                 "a/Beta.java": before.format("Beta")},
                                   ["src/a/Alpha.java", "src/a/Beta.java"])
    files = {name: os.path.join(root, "src", "a", name) for name in ("Alpha.java", "Beta.java")}
    app = s.start(path)
    for name in files:
        journey.wait_for(lambda: any(t.startswith(name) for t in app.document_tabs()), f"{name} open",
                         describe=app.describe)
        app.to_front(name)
        editor = app.focus_editor()
        type_at_end(s, app, editor, f"// {name} changed")

    # Cancel: the program stays, the documents keep their changes, the disk is untouched.
    app.menu("File", "Exit")
    listing = app.dialog("Save Files", timeout=60)
    rows = save_files_rows(listing, list(files))
    expect(all(check.checked for check in rows.values()), "every modified document is checked at first")
    listing.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Save Files" for w in app.windows()), "the list to close",
                     describe=app.describe)
    journey.journey_pause(1)
    expect(app.running(), "Cancel stops the exit")
    for name, file in files.items():
        expect("changed" not in journey.read(file), f"{name} is not written by Cancel")

    # Deselect All, then Alpha checked again: OK saves Alpha alone and the program ends.
    app.menu("File", "Exit")
    listing = app.dialog("Save Files", timeout=60)
    listing.wait("push button", "Deselect All").click()
    journey.wait_for(lambda: not any(c.checked for c in save_files_rows(listing, list(files)).values()),
                     "every check cleared", describe=listing.dump)
    save_files_rows(listing, ["Alpha.java"])["Alpha.java"].click()
    journey.wait_for(lambda: save_files_rows(listing, ["Alpha.java"])["Alpha.java"].checked, "Alpha checked",
                     describe=listing.dump)
    s.screenshot("save-files-alpha-only", listing.extents())
    listing.wait("push button", "OK").click()
    deadline = time.monotonic() + 30
    while app.running() and time.monotonic() < deadline:
        question = journey._safe(app._open_question, None)
        if question is not None:
            text = question.text()
            expect("Beta" not in text, f"asked about the unchecked Beta again: {text!r}")
            question.press("No")
        journey.journey_pause(0.3)
    expect_equal(app.wait_exit(timeout=30), 0, "the exit status")
    expect("// Alpha.java changed" in journey.read(files["Alpha.java"]), "the checked Alpha was saved")
    expect_equal(journey.read(files["Beta.java"]), before.format("Beta"), "the unchecked Beta as it was")
    s.check_stderr(app)


def flat(text):
    return " ".join(text.split())  # a message box breaks long lines


def no_question_for(app, seconds):
    """The message box that opens within the seconds, if any."""
    try:
        return journey.wait_for(lambda: journey._safe(app._open_question, None), "another message box",
                                timeout=seconds)
    except journey.JourneyFailure:
        return None


@case
def a_file_system_turned_read_only_is_named_as_such(s):
    with SmallDisk(s, "disk", 1024) as disk:
        root = os.path.join(disk.folder, "shop")
        cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n"}, ["src/Shop.java"])
        path = os.path.join(root, "src", "Shop.java")
        app = s.start(cws)
        journey.wait_for(lambda: "Shop.java" in app.document_tabs(), "Shop.java", timeout=60, describe=app.describe)
        app.focus_editor()
        subprocess.run(["mount", "-o", "remount,ro", disk.folder], check=True)
        try:
            # The backup copy, made when the typing pauses, cannot make its folder: the box says why.
            s.key("ctrl+End")
            s.type("// typed")
            question = app.question(timeout=60)
            text = flat(question.text())
            expect(f"{root}/backup: the file system is read-only" in text,
                   f"the backup's message names its folder and the read-only file system: {text!r}")
            question.press("OK")
            app.focus_editor()
            # Ctrl+S says the same of the file, then offers another name; Cancel keeps the text.
            s.key("ctrl+s")
            question = app.question(timeout=60)
            text = flat(question.text())
            expect(f"{path} cannot be saved in place: the file system is read-only" in text,
                   f"the save names the file and the read-only file system: {text!r}")
            question.press("OK")
            app.window(role="file chooser", timeout=60)
            s.key("Escape")
            journey.journey_pause(1)
            expect("// typed" in app.focus_editor().text(), "the typed text stays in the editor")
        finally:
            subprocess.run(["mount", "-o", "remount,rw", disk.folder], check=False)
        app.process.terminate()
        app.wait_exit(timeout=30)
        s.check_stderr(app)


@case
def one_ctrl_s_on_a_full_disk_is_one_message(s):
    with SmallDisk(s, "disk", 512) as disk:
        root = os.path.join(disk.folder, "shop")
        cws = journey.write_workspace(root, "Shop", {"Shop.java": "public class Shop {}\n"}, ["src/Shop.java"])
        path = os.path.join(root, "src", "Shop.java")
        app = s.start(cws)
        journey.wait_for(lambda: "Shop.java" in app.document_tabs(), "Shop.java", timeout=60, describe=app.describe)
        app.focus_editor()
        filler = disk.fill()
        s.key("ctrl+End")
        s.type("// x")
        s.key("ctrl+s")
        question = app.question(timeout=60)
        text = flat(question.text())
        expect(f"{path} was not saved: the disk is full" in text, f"the save names the file and why: {text!r}")
        question.press("OK")
        # The focus goes back to the editor, where a backup copy of the same text is due.
        again = no_question_for(app, 8)
        expect(again is None, f"one message for one Ctrl+S, yet also: {again and flat(again.text())!r}")
        os.remove(filler)
        app.process.terminate()
        app.wait_exit(timeout=30)
        s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
