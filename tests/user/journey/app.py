"""The program started in a session, its message boxes, menus and the toolkit's file chooser."""

import os
import re
import subprocess
import time

from .core import DEFAULT_TIMEOUT, JourneyFailure, _safe, journey_pause, wait_for
from .tree import Node, _atspi, _matches

class App:
    """The program started in a session."""

    def __init__(self, session, process, stderr_path, stdout_path):
        self.session = session
        self.process = process
        self.stderr_path = stderr_path
        self.stdout_path = stdout_path
        self._app = None

    @property
    def pid(self):
        return self.process.pid

    def pids(self):
        """The process and its descendants (the program runs under gdb with --gdb)."""
        found = {self.pid}
        try:
            entries = [e for e in os.listdir("/proc") if e.isdigit()]
        except OSError:
            return found
        parents = {}
        for entry in entries:
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents[int(entry)] = int(fields[1])
            except (OSError, IndexError, ValueError):
                continue
        grew = True
        while grew:
            grew = False
            for child, parent in parents.items():
                if parent in found and child not in found:
                    found.add(child)
                    grew = True
        return found

    def running(self):
        return self.process.poll() is None

    def accessible(self):
        if self._app is not None:
            try:
                self._app.name  # still answering
                return self._app
            except Exception:
                self._app = None
        pyatspi = _atspi()
        desktop = pyatspi.Registry.getDesktop(0)
        pids = self.pids()
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            try:
                if child is not None and child.get_process_id() in pids:
                    self._app = Node(self.session, child)
                    return self._app
            except Exception:
                continue
        return None

    def windows(self):
        app = self.accessible()
        if app is None:
            return []
        return [w for w in app.children() if _safe(lambda: w.showing, False)]

    def describe(self):
        status = "running" if self.running() else f"ended with {self.process.returncode}"
        lines = [f"the program ({status}) shows:"]
        for window in self.windows():
            lines.append(window.dump())
        tail = self.stderr()[-3000:]
        if tail:
            lines.append("its standard error ends:\n" + tail)
        return "\n".join(lines)

    def window(self, name=None, role=None, timeout=DEFAULT_TIMEOUT):
        """A showing top-level window of the program whose name is `name` (a string, or a compiled
        pattern searched in it)."""

        def find():
            if not self.running():
                raise JourneyFailure("the program ended:\n" + self.describe())
            for w in self.windows():
                if _matches(w, role, name, None):
                    return w
            return None

        return wait_for(find, f"a window named {name!r}", timeout, describe=self.describe)

    def main_window(self, timeout=60):
        """The frame with the menu bar: message boxes carry the product's name too."""

        def find():
            if not self.running():
                raise JourneyFailure("the program ended:\n" + self.describe())
            for w in self.windows():
                if w.role == "frame" and "TALVOR Vare" in w.name and _has_menu_bar(w):
                    return w
            return None

        return wait_for(find, "the main window", timeout, describe=self.describe)

    def title(self):
        return self.main_window().name

    def wait_splash_gone(self, timeout=15):
        """The splash screen stays in front for its first seconds: a person waits for it to go."""

        def gone():
            return not any(w.role in ("frame", "window") and not w.name for w in self.windows())

        wait_for(gone, "the splash screen to close", timeout, describe=self.describe)

    def dialog(self, name, timeout=DEFAULT_TIMEOUT):
        return self.window(name=name, role=("dialog", "alert", "frame", "file chooser"), timeout=timeout)

    def wait_closed(self, name, timeout=DEFAULT_TIMEOUT):
        """Waits until no window of the name is open."""
        wait_for(lambda: not any(w.name == name for w in self.windows()), f"{name} to close", timeout,
                 describe=self.describe)

    def choose_in_list(self, combo, entry, shown=None):
        """Opens a drop-down list by its arrow and clicks the entry, as a person does; waits until the
        list shows it (its name, or what `shown` reads)."""
        x, y, w, h = combo.extents()
        self.session.click_at(x + w - 8, y + h // 2)
        item = wait_for(lambda: next((i for w in self.windows() for i in w.find_all(("menu item", "list item"), entry)),
                                     None), f"{entry!r} offered in the open list", describe=self.describe)
        item.click()
        wait_for(lambda: (shown() if shown else combo.chosen) == entry, f"{entry!r} chosen", describe=combo.dump)

    def question(self, timeout=DEFAULT_TIMEOUT):
        """The open message box: a window other than the main one with a text and push buttons."""
        return wait_for(self._open_question, "a message box", timeout, describe=self.describe)

    def question_saying(self, words, timeout=DEFAULT_TIMEOUT):
        """The open message box whose text holds the words, among other windows (a wizard) open."""
        def find():
            for w in self.windows():
                if w.role in ("alert", "dialog", "frame") and not _has_menu_bar(w) and \
                        w.find("push button") is not None and words in Question(w).text():
                    return Question(w)
            return None

        return wait_for(find, f"a message box saying {words!r}", timeout, describe=self.describe)

    # Menus
    def menu(self, *path, timeout=DEFAULT_TIMEOUT):
        """Chooses a menu entry by its visible path, as ("File", "Exit"), clicking each level."""
        node = self.menu_entry(*path, timeout=timeout)
        node.expect_enabled()
        node.click()

    def menu_entry(self, *path, timeout=DEFAULT_TIMEOUT):
        """Opens the menus along the path and returns the last entry, open, without choosing it."""
        frame = self.main_window()
        bar = frame.wait("menu bar", timeout=timeout)
        top = bar.wait("menu", path[0], timeout=timeout)
        top.click()
        current = top
        for i, label in enumerate(path[1:]):
            parent = current
            entry = _menu_child(parent, label)
            if entry is None and i > 0:
                # A submenu the pointer's hover had opened closes again at the click: the key opens
                # the highlighted submenu as a person would.
                try:
                    entry = wait_for(lambda: _menu_child(parent, label), f"menu entry {label!r}", 3)
                except JourneyFailure:
                    self.session.key("Right")
            if entry is None:
                entry = wait_for(lambda: _menu_child(parent, label), f"menu entry {label!r} under {parent.name!r}",
                                 timeout, describe=lambda: self._menu_dump(parent))
            if i < len(path) - 2:
                entry.expect_enabled()
                entry.click()
                # A submenu opens on the click or, if it did not, on the Right key as a person goes on.
                opened = entry
                try:
                    wait_for(lambda: any(_safe(lambda c=c: c.showing, False) for c in opened.children()),
                             f"the submenu {label!r} to open", 2)
                except JourneyFailure:
                    self.session.key("Right")
            current = entry
        return current

    def menu_state(self, *path):
        """(enabled, checked) of a menu entry; the menus are closed again afterwards."""
        entry = self.menu_entry(*path)
        state = (entry.enabled, entry.checked)
        self.session.key("Escape")
        for _ in path[1:]:
            self.session.key("Escape")
        return state

    def _menu_dump(self, parent):
        return "\n".join(f"  {c.role} {c.name!r}{'' if c.enabled else ' [greyed]'}"
                         for c in parent.children())

    def context_menu(self, timeout=DEFAULT_TIMEOUT):
        """The popup menu the program shows now."""

        def find():
            app = self.accessible()
            if app is None:
                return None
            for w in app.children():
                for m in [w] + w.children():
                    if m.role == "menu" and _safe(lambda: m.showing, False) and m.children():
                        if w.role in ("window", "menu"):
                            return m
            return None

        # On a busy machine a right click taken while the program catches up can show no menu; a person
        # clicks again, once, at the same place.
        again = self.session.last_right_click
        self.session.last_right_click = None
        if again is not None:
            try:
                return wait_for(find, "a context menu", min(15, timeout / 2), describe=self.describe)
            except JourneyFailure:
                self.session.click_at(*again, button=3)
                self.session.last_right_click = None
        return wait_for(find, "a context menu", timeout, describe=self.describe)

    # Tabs and panes
    def show_pane(self, name):
        """Brings the docked pane in front from the View menu (shown already, its entry hides it first);
        its tab may lie past its strip's end, out of sight, and is chosen all the same. Answers the tab."""
        if self.menu_state("View", name)[1]:
            self.menu("View", name)
        self.menu("View", name)
        tab = self.main_window().wait("page tab", name, only_showing=False)
        wait_for(lambda: tab.selected, f"the {name} tab to be chosen", describe=self.describe)
        return tab

    def page_tab(self, name, within=None, timeout=DEFAULT_TIMEOUT):
        root = within or self.main_window()
        return root.wait("page tab", name, timeout=timeout)

    def active_document_tab(self):
        """The name of the chosen document tab."""
        frame = self.main_window()
        for tabs in frame.find_all("page tab list"):
            names = [c for c in tabs.children() if c.role == "page tab"]
            # A changed document's tab reads "NAME*".
            if any(n.name.rstrip("*").endswith((".java", ".jsp")) for n in names):
                chosen = [n.name for n in names if n.selected]
                if chosen:
                    return chosen[0]
        return None

    def shown_member_list(self):
        """The entries of the editor's member list when one shows, else None."""
        for window in self.windows():
            if window.role in ("window", "frame") and not _has_menu_bar(window):
                lists = window.find_all("list")
                for found in lists:
                    names = [c.name for c in found.children() if c.role == "list item"]
                    if names and any(names):
                        return names
        return None

    def member_list(self, timeout=DEFAULT_TIMEOUT):
        """The entries of the editor's member list once it shows."""
        return wait_for(self.shown_member_list, "a member list", timeout, describe=self.describe)

    def document_tabs(self):
        """The names of the document tabs, in order."""
        frame = self.main_window()
        lists = [n for n in frame.find_all("page tab list") if n.has("showing")]
        for tabs in lists:
            names = [c.name for c in tabs.children() if c.role == "page tab"]
            # Documents are files (a name with an extension); the panes' tabs have none.
            if any("." in n or n.startswith("Untitled") or n == "Start Page" for n in names):
                return names
        return []

    def output_pane(self, name, timeout=DEFAULT_TIMEOUT):
        """The text of an output pane ("Build", "Run", "Ant", "Server"), its tab chosen first as a
        person would to read it."""
        frame = self.main_window()
        tab = frame.wait("page tab", name, timeout=timeout)
        if not tab.selected:
            tab.click()
            wait_for(lambda: tab.selected, f"the {name} tab to be chosen", timeout, describe=self.describe)
        return tab.wait("text", timeout=timeout)

    def build_project(self, timeout=180):
        """Build > Build Project; answers the Build pane's text once it tells the build's end."""
        self.menu("Build", "Build Project")
        return wait_for(lambda: (lambda t: t if ">Build Process" in t else None)(self.output_pane("Build").text()),
                        "the build's end", timeout, describe=self.describe)

    def to_front(self, tab):
        """Chooses the document tab and clicks into its text, as a person does."""
        self.page_tab(tab).click()
        wait_for(lambda: self.active_document_tab() == tab, f"{tab} in front", describe=self.describe)
        self.document_text().click()

    def in_front_with_selected(self, tab, name):
        """Waits for the tab to be in front with its editor focused and the name selected there."""

        def shown():
            # A JDK source opens from its archive: its tab reads the entry's name, MODULE/PACKAGE/FILE.
            front = self.active_document_tab() or ""
            if front != tab and not front.endswith("/" + tab):
                return False
            # An archive's source is read-only.
            editor = self.focused_editor(editable=False)
            return editor is not None and editor.selected_text() == name and editor

        return wait_for(shown, f"{tab} in front with {name!r} selected", timeout=60,
                        describe=lambda: f"in front: {self.active_document_tab()!r}\n" + self.describe())

    def document_text(self, timeout=DEFAULT_TIMEOUT):
        """The text object of the editor in front, focused or not (a person then clicks into it)."""

        def find():
            frame = self.main_window()
            for tabs in frame.find_all("page tab list"):
                names = [c.name for c in tabs.children() if c.role == "page tab"]
                if not any(n.rstrip("*").endswith((".java", ".jsp", ".html", ".xml", ".txt")) for n in names):
                    continue
                for node in tabs.parent().walk():
                    if node.role == "text" and node.has("editable") and node.parent().role == "scroll pane":
                        return node
            return None

        return wait_for(find, "the editor in front", timeout, describe=self.describe)

    def focused_editor(self, editable=True):
        """The focused editor's text object now, or None; with editable False, a read-only one too."""
        for node in self.main_window().walk():
            if node.role in ("text", "editbar") and node.has("focused") and (node.has("editable") or not editable):
                return node
        return None

    def editor(self, timeout=DEFAULT_TIMEOUT):
        """The focused editor's text object, once there is one."""
        return wait_for(self.focused_editor, "a focused editor", timeout, describe=self.describe)

    def focus_editor(self):
        """Clicks into the editor of the tab in front, as a person does after choosing a tab."""

        def find():
            for node in self.main_window().walk():
                if node.role == "text" and node.has("editable") and node.parent().role == "scroll pane":
                    return node
            return None

        wait_for(find, "an editor to click into", describe=self.describe).click()
        return self.editor()

    def go_to_line(self, line):
        """Search > Goto > Go To Line by its key (Ctrl+G), the 1-based number typed and Enter."""
        self.session.key("ctrl+g")
        self.dialog("Goto")
        self.session.type(str(line))
        self.session.key("Return")
        wait_for(lambda: not any(w.name == "Goto" for w in self.windows()), "the Goto dialog to close",
                 describe=self.describe)

    def exit_discarding_changes(self, timeout=DEFAULT_TIMEOUT):
        """File > Exit, the changed files discarded in the Save Files dialog; returns the exit status."""
        self.menu("File", "Exit")
        deadline = time.monotonic() + timeout
        self.dialog("Save Files", timeout=timeout).wait("push button", "Discard All").click()
        # On a loaded machine a click made as the dialog first shows can land before it takes input; a
        # person whose click did nothing clicks again.
        while time.monotonic() < deadline:
            try:
                return self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                button = _safe(lambda: self.dialog("Save Files", timeout=1).find("push button", "Discard All"),
                               None)
                if button is not None:
                    _safe(button.click, None)
        return self.wait_exit(timeout=1)

    def status_texts(self):
        """The texts of the main window's status-bar fields, in order."""
        bar = self.main_window().find("status bar")
        return [] if bar is None else [field.name for field in bar.children()]

    def stderr(self):
        try:
            with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def exit(self, answers=None, timeout=DEFAULT_TIMEOUT):
        """File > Exit; each question asked on the way is answered by the button `answers` gives
        for a piece of its text ({"Save current workspace?": "No"}), or by the one a function given
        there returns for the question; a question not foreseen fails. Returns the exit status."""
        answers = answers or {}
        self.menu("File", "Exit")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                return self.process.returncode
            # A program busy ending (or gone meanwhile) answers the tree late or not at all.
            question = _safe(self._open_question, None)
            if question is not None:
                text = question.text()
                button = next((b for t, b in answers.items() if t in text), None)
                if callable(button):
                    button = button(question)
                if button is None:
                    raise JourneyFailure(f"an unforeseen question on exit: {text!r} {question.buttons()}")
                question.press(button)
                journey_pause()
            time.sleep(0.1)
        return self.wait_exit(timeout=1)

    def question_within(self, seconds):
        """The question or message box that shows within `seconds`, or None when none does."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            question = _safe(self._open_question, None)
            if question is not None:
                return question
            time.sleep(0.2)
        return None

    def _open_question(self):
        for w in self.windows():
            if w.role in ("alert", "dialog", "frame") and not _has_menu_bar(w):
                if w.find("push button") is not None and w.find("label") is not None:
                    return Question(w)
        return None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"the program did not end within {timeout:.0f} s:\n" + self.describe())


class Question:
    """A message box: its text and its buttons."""

    def __init__(self, node):
        self.node = node

    def text(self):
        parts = [n.name for n in self.node.walk() if n.role == "label" and n.name]
        return "\n".join(parts)

    def says(self, phrase):
        """Whether the text holds the phrase: the box breaks long lines where it likes, at a space of a
        path as well as of a sentence, so both are compared with their spaces and breaks as one blank."""
        return " ".join(phrase.split()) in " ".join(self.text().split())

    def buttons(self):
        return [b.name for b in self.node.find_all("push button")]

    def press(self, name):
        button = self.node.wait("push button", name)
        button.expect_enabled().click()


def _has_menu_bar(window):
    for child in window.children():
        if child.role == "menu bar" or any(c.role == "menu bar" for c in child.children()):
            return True
    return False


def wait_for_listed_folder(chooser):
    """Waits until the toolkit's file chooser lists its folder, then a moment more: the chooser ends its
    listing from a late callback, and one taken down before it complains from that callback on standard
    error."""
    files = chooser.wait("table", "Files")
    wait_for(lambda: files.find("table cell") is not None, "the folder listed", describe=chooser.dump)
    journey_pause(1)
    return files


def type_text(s, text):
    """Types the text; a letter outside ASCII by its code, as the toolkit's input method takes it
    (Ctrl+Shift+U): a key mapped for it on the fly goes astray."""
    for part in re.split(r"([^\x00-\x7f])", text):
        if len(part) == 1 and ord(part) > 127:
            s.key("ctrl+shift+u")
            s.type(f"{ord(part):x} ")
        elif part:
            s.type(part)


def type_into_chooser(s, chooser, path, location=False):
    """Types the path into the toolkit's file chooser once it shows its folder: into its location box
    (Ctrl+L) or the box that has the focus (a Save chooser's name), and waits until the box shows it:
    the chooser completes what is typed, and a key pressed before it caught up goes astray. The folder
    may list nothing: a moment for its listing to settle instead."""
    chooser.wait("table", "Files")
    journey_pause(1)
    if location:
        s.key("ctrl+l")
    box = wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")), "the dialog's text box",
                   describe=chooser.dump)
    s.key("ctrl+a")
    s.type(path)
    wait_for(lambda: box.text().endswith(os.path.basename(path)), "the typed path", describe=chooser.dump)
    journey_pause(0.5)
    return box


def _menu_child(parent, label):
    for child in parent.walk(only_showing=True):
        if child.role in ("menu item", "check menu item", "radio menu item", "menu") and child.name == label:
            return child
    return None
