"""Drives the built program as a person does, for the user-path journeys.

Each journey case runs in a session of its own: a fresh HOME and XDG folders under a temporary
folder, an Xvfb display, a private D-Bus session with the accessibility bus, and a small window
manager. The program is started as its own process and is reached only through what a person
reaches: windows, menus, buttons, rows and tabs found by their visible names in the accessibility
tree, keys and typed text sent with xdotool, clicks at the on-screen extents the tree reports.
What a journey judges is what a person sees: names, states, texts, window titles, files on disk,
the exit status, standard error and, where only pixels tell, a screenshot.

A journey file defines cases with @case and ends with `journey.main()`. Run one by hand with
    /usr/bin/python3 tests/user/FILE.py --program build/test/shell/wx/talvor [--keep] [CASE...]
and see what the program shows to the tree with
    /usr/bin/python3 tests/user/journey.py --program build/test/shell/wx/talvor --explore [ARG...]
JOURNEY_GDB=1 runs the program under gdb with toolkit criticals fatal (a backtrace in its stdout).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))
# Debian's interpreter: pyatspi and the GObject bindings are its packages.
PYTHON = "/usr/bin/python3"
DEFAULT_TIMEOUT = 30.0

_cases = []


class JourneyFailure(AssertionError):
    pass


def case(function):
    """Marks a function taking a Session as one journey case."""
    _cases.append(function)
    return function


# ---------------------------------------------------------------------------------------------
# Waiting

def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT, interval=0.1, describe=None):
    """Polls predicate until it returns something true, and returns that; fails after timeout with
    what was awaited and, when given, what describe() says was there instead."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except JourneyFailure:
            raise
        except Exception as error:  # the tree changes under us while windows come and go
            last_error = error
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:.0f} s waiting for {what}"
            if last_error is not None:
                message += f" (last error: {last_error!r})"
            if describe is not None:
                try:
                    message += "\n" + describe()
                except Exception as error:
                    message += f"\n(could not describe: {error!r})"
            raise JourneyFailure(message)
        time.sleep(interval)


# ---------------------------------------------------------------------------------------------
# The accessibility tree

def _atspi():
    import pyatspi  # after the session's DISPLAY and D-Bus address are set

    return pyatspi


class Node:
    """One object of the accessibility tree, as a person would name it."""

    def __init__(self, session, acc):
        self.session = session
        self.acc = acc

    # What it is
    @property
    def name(self):
        return self.acc.name or ""

    @property
    def description(self):
        return self.acc.description or ""

    @property
    def role(self):
        return self.acc.getRoleName()

    def states(self):
        pyatspi = _atspi()
        state_set = self.acc.getState()
        return {pyatspi.stateToString(s) for s in state_set.getStates()}

    def has(self, state):
        return state in self.states()

    def attributes(self):
        """What no state says, e.g. {"weight": "bold"} for a row drawn in bold."""
        pairs = (a.split(":", 1) for a in (self.acc.getAttributes() or []) if ":" in a)
        return {key: value for key, value in pairs}

    @property
    def showing(self):
        return self.has("showing")

    @property
    def enabled(self):
        states = self.states()
        return "enabled" in states or "sensitive" in states

    @property
    def checked(self):
        return self.has("checked")

    @property
    def selected(self):
        return self.has("selected")

    def children(self):
        result = []
        try:
            count = self.acc.childCount
        except Exception:
            return result
        for i in range(count):
            try:
                child = self.acc.getChildAtIndex(i)
            except Exception:
                child = None
            if child is not None:
                result.append(Node(self.session, child))
        return result

    def parent(self):
        parent = self.acc.parent
        return Node(self.session, parent) if parent is not None else None

    def __repr__(self):
        # Also while the program is too busy to answer: a description must not fail the journey.
        return f"<{_safe(lambda: self.role, '?')} {_safe(lambda: self.name, '?')!r}>"

    # Finding
    def walk(self, only_showing=True, max_nodes=20000):
        """Every descendant, breadth first; hidden subtrees are skipped unless asked for."""
        queue = [self]
        seen = 0
        while queue and seen < max_nodes:
            node = queue.pop(0)
            for child in node.children():
                seen += 1
                try:
                    if only_showing and not child.showing:
                        continue
                except Exception:
                    continue
                yield child
                queue.append(child)

    def find_all(self, role=None, name=None, only_showing=True, match=None):
        found = []
        for node in self.walk(only_showing=only_showing):
            if _matches(node, role, name, match):
                found.append(node)
        return found

    def find(self, role=None, name=None, only_showing=True, match=None):
        for node in self.walk(only_showing=only_showing):
            if _matches(node, role, name, match):
                return node
        return None

    def wait(self, role=None, name=None, timeout=DEFAULT_TIMEOUT, only_showing=True, match=None):
        what = f"{role or 'anything'} named {name!r} in {self!r}"
        return wait_for(lambda: self.find(role, name, only_showing, match), what, timeout,
                        describe=lambda: self.dump())

    def wait_gone(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: self.find(role, name) is None, f"{role} {name!r} to go", timeout,
                 describe=lambda: self.dump())

    def dump(self, depth=0, max_depth=14, only_showing=True, lines=None, limit=400):
        """The showing part of the tree below this node, one object a line."""
        top = lines is None
        lines = [] if top else lines
        if len(lines) >= limit:
            return "\n".join(lines) if top else None
        try:
            states = self.states()
            flags = "".join(
                flag for state, flag in (("enabled", ""), ("checked", " [x]"), ("selected", " [sel]"),
                                         ("focused", " [focus]"))
                if state in states and flag)
            if "enabled" not in states and "sensitive" not in states:
                flags += " [greyed]"
            lines.append(f"{'  ' * depth}{self.role} {self.name!r}{flags}")
        except Exception as error:
            lines.append(f"{'  ' * depth}(gone: {error!r})")
            return "\n".join(lines) if top else None
        if depth < max_depth:
            for child in self.children():
                try:
                    if only_showing and not child.showing:
                        continue
                except Exception:
                    continue
                child.dump(depth + 1, max_depth, only_showing, lines, limit)
        return "\n".join(lines) if top else None

    def edit_by_label(self, label_name, below=False, timeout=DEFAULT_TIMEOUT):
        """The text box a person finds by its label: the nearest one right of the label on its
        line, or with `below`, the nearest one under the label."""

        def find():
            label = self.find("label", label_name)
            if label is None:
                return None
            lx, ly, lw, lh = label.extents()
            best, best_distance = None, None
            for node in self.find_all("text"):
                x, y, w, h = node.extents()
                if w <= 0 or h <= 0:
                    continue
                if below:
                    fits = y >= ly + lh - 2 and x + w > lx and x < lx + max(lw, 400)
                    distance = y - ly
                else:
                    fits = x >= lx + lw - 2 and abs((y + h // 2) - (ly + lh // 2)) < max(h, lh) // 2 + 4
                    distance = x - lx
                if fits and (best is None or distance < best_distance):
                    best, best_distance = node, distance
            return best

        return wait_for(find, f"a text box {'below' if below else 'right of'} the label {label_name!r}", timeout,
                        describe=lambda: self.dump())

    # Where it is, and acting on it as a person does
    def extents(self):
        pyatspi = _atspi()
        box = self.acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def center(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def click(self, button=1, at=None, count=1, modifiers=()):
        """Clicks the middle of the object, or `at` (x, y) relative to its top left corner."""
        x, y, w, h = self.extents()
        if w <= 0 or h <= 0:
            raise JourneyFailure(f"{self!r} has no extent on screen to click ({x},{y} {w}x{h})")
        px, py = (x + w // 2, y + h // 2) if at is None else (x + at[0], y + at[1])
        self.session.click_at(px, py, button=button, count=count, modifiers=modifiers)

    def expect_enabled(self):
        if not self.enabled:
            raise JourneyFailure(f"{self!r} is greyed")
        return self

    # Text
    def text(self):
        t = self.acc.queryText()
        return t.getText(0, -1)

    def caret(self):
        return self.acc.queryText().caretOffset

    def character_point(self, offset):
        """The on-screen middle of the character at the offset, to click on a line of a text."""
        x, y, w, h = self.character_extents(offset)
        if w <= 0 and h <= 0:
            raise JourneyFailure(f"{self!r} shows no character at offset {offset}")
        return x + max(w, 1) // 2, y + max(h, 1) // 2

    def selection(self):
        """(start, end) character offsets of the first selection, or None."""
        t = self.acc.queryText()
        if t.getNSelections() == 0:
            return None
        start, end = t.getSelection(0)
        return (start, end) if start != end else None

    def selected_text(self):
        selection = self.selection()
        if selection is None:
            return ""
        return self.acc.queryText().getText(selection[0], selection[1])

    def caret_line(self):
        """The 1-based line and column of the caret, counted in the text as shown."""
        text = self.text()
        offset = self.caret()
        before = text[:offset]
        line = before.count("\n") + 1
        column = offset - (before.rfind("\n") + 1) + 1
        return line, column

    def character_extents(self, offset):
        """(x, y, w, h) on the screen of the character at `offset`, as it is drawn; all 0 when it is
        drawn nowhere (scrolled away, or hidden in a collapsed block)."""
        pyatspi = _atspi()
        return tuple(self.acc.queryText().getCharacterExtents(offset, pyatspi.DESKTOP_COORDS))

    character_box = character_extents

    def line_extents(self, line):
        """(x, y, w, h) of the first character of the 1-based line, as character_extents."""
        text = self.text()
        offset = 0
        for _ in range(line - 1):
            offset = text.find("\n", offset) + 1
            if offset == 0:
                return (0, 0, 0, 0)  # no such line
        return self.character_extents(offset)

    def click_text(self, text, occurrence=0, modifiers=(), count=1, into=1):
        """Clicks `into` characters into the `occurrence`-th appearance of `text` in a text object,
        as a person points at a word."""
        whole = self.text()
        at = -1
        for _ in range(occurrence + 1):
            at = whole.find(text, at + 1)
            if at < 0:
                raise JourneyFailure(f"{text!r} (occurrence {occurrence}) is not in the text:\n{whole}")
        x, y, w, h = self.character_extents(at + into)
        if w <= 0 or h <= 0:
            raise JourneyFailure(f"the character {into} into {text!r} is not on screen ({x},{y} {w}x{h})")
        self.session.click_at(x + max(1, w // 3), y + h // 2, count=count, modifiers=modifiers)
        return at

    def current_line_text(self):
        text = self.text()
        offset = self.caret()
        start = text.rfind("\n", 0, offset) + 1
        end = text.find("\n", offset)
        return text[start:] if end < 0 else text[start:end]


def _matches(node, role, name, match):
    try:
        if role is not None:
            roles = (role,) if isinstance(role, str) else role
            if node.role not in roles:
                return False
        if name is not None:
            node_name = node.name
            if isinstance(name, re.Pattern):
                if not name.search(node_name):
                    return False
            elif node_name != name:
                return False
        if match is not None and not match(node):
            return False
        return True
    except Exception:
        return False


# ---------------------------------------------------------------------------------------------
# The program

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

    def question(self, timeout=DEFAULT_TIMEOUT):
        """The open message box: a window other than the main one with a text and push buttons."""
        return wait_for(self._open_question, "a message box", timeout, describe=self.describe)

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

        return wait_for(find, "a context menu", timeout, describe=self.describe)

    # Tabs and panes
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

    def member_list(self, timeout=DEFAULT_TIMEOUT):
        """The entries of the editor's member list once it shows."""

        def rows():
            for window in self.windows():
                if window.role in ("window", "frame") and not _has_menu_bar(window):
                    lists = window.find_all("list")
                    for found in lists:
                        names = [c.name for c in found.children() if c.role == "list item"]
                        if names and any(names):
                            return names
            return None

        return wait_for(rows, "a member list", timeout, describe=self.describe)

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
        self.dialog("Save Files", timeout=timeout).wait("push button", "Discard All").click()
        return self.wait_exit(timeout=timeout)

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
        for a piece of its text ({"Save current workspace?": "No"}); a question not foreseen fails.
        Returns the exit status."""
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
                if button is None:
                    raise JourneyFailure(f"an unforeseen question on exit: {text!r} {question.buttons()}")
                question.press(button)
                journey_pause()
            time.sleep(0.1)
        return self.wait_exit(timeout=1)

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


def journey_pause(seconds=0.3):
    """A person's short wait for a window to go after a click."""
    time.sleep(seconds)


def wait_for_listed_folder(chooser):
    """Waits until the toolkit's file chooser lists its folder, then a moment more: the chooser ends its
    listing from a late callback, and one taken down before it complains from that callback on standard
    error."""
    files = chooser.wait("table", "Files")
    wait_for(lambda: files.find("table cell") is not None, "the folder listed", describe=chooser.dump)
    journey_pause(1)
    return files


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


def _safe(fn, default):
    try:
        return fn()
    except Exception:
        return default


# ---------------------------------------------------------------------------------------------
# The session

# What fails a journey: any critical or warning of the toolkit's libraries (GTK, GDK, GLib and its
# object system, ATK, pixman), and widgets drawn with less room than their content needs. None is
# ignored by its text: each has a cause in the program to mend.
GTK_WARNINGS = re.compile(r"\b(Gtk|Gdk|GLib|GLib-GObject|GLib-GIO|Atk|Pango|GdkPixbuf)-(CRITICAL|WARNING)|"
                          r"pixman_\w+: |Negative content width")
SANITIZER_REPORTS = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer")
# The program's own log lines: "HH:MM:SS.mmm TID| ..." (errors and warnings also go to stderr).
LOG_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d{3} \d+\| ")


def screen_size():
    """The virtual display's size, "WIDTHxHEIGHT": 1280x1024 unless JOURNEY_SCREEN names another."""
    size = os.environ.get("JOURNEY_SCREEN", "1280x1024")
    if not re.fullmatch(r"\d{3,5}x\d{3,5}", size):
        raise JourneyFailure(f"JOURNEY_SCREEN is not WIDTHxHEIGHT: {size!r}")
    return size


class Session:
    def __init__(self, name, program, out_dir, keep=False):
        self.name = name
        self.program = os.path.abspath(program)
        self.out_dir = out_dir
        self.keep = keep
        self.root = tempfile.mkdtemp(prefix=f"talvor-{name}-")
        self.home = self._folder("home")
        self.config = self._folder("home/.config")
        self.data = self._folder("home/.local/share")
        self.state = self._folder("home/.local/state")
        self.cache = self._folder("home/.cache")
        self.runtime = self._folder("run")
        os.chmod(self.runtime, 0o700)
        self.bin = self._folder("bin")
        self.opened_log = os.path.join(self.root, "opened.txt")
        self._write_opener_stand_in()
        self.apps = []
        self._children = []
        self.env = self._base_env()
        self._start_display()
        self._start_bus()
        self._start_window_manager()

    def _folder(self, relative):
        path = os.path.join(self.root, relative)
        os.makedirs(path, exist_ok=True)
        return path

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def _write_opener_stand_in(self):
        # What the program hands to the desktop (help pages, URLs) is recorded, not opened.
        script = os.path.join(self.bin, "xdg-open")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + self.opened_log + "'\n")
        os.chmod(script, 0o755)

    def opened(self):
        """What the program asked the desktop to open, one entry a call."""
        try:
            with open(self.opened_log) as f:
                return [line.rstrip("\n") for line in f]
        except OSError:
            return []

    def _base_env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "WAYLAND"))}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": self.data,
            "XDG_STATE_HOME": self.state,
            "XDG_CACHE_HOME": self.cache,
            "XDG_RUNTIME_DIR": self.runtime,
            "PATH": self.bin + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "GDK_BACKEND": "x11",
            "GTK_MODULES": "gail:atk-bridge",
            "NO_AT_BRIDGE": "0",
            "LSAN_OPTIONS": f"suppressions={SOURCE_DIR}/tests/gui/lsan.supp:print_suppressions=0",
        })
        return env

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kwargs)
        self._children.append(process)
        return process

    @staticmethod
    def _xvfb_server():
        """Starts an Xvfb server; returns (process, ":N")."""
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{screen_size()}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            raise JourneyFailure("Xvfb did not start")
        return server, ":" + number.decode().strip()

    def _start_display(self):
        self._xvfb, self.display = self._xvfb_server()
        self.env["DISPLAY"] = self.display
        os.environ["DISPLAY"] = self.display

    def second_display(self):
        """Another display with its own window manager, which the journey may take away (the
        journey's own screenshots stay on the first); returns its Xvfb process and its name. Keys
        and clicks go to it inside `with session.on_display(name)`."""
        server, name = self._xvfb_server()
        self._children.append(server)
        env = dict(self.env, DISPLAY=name)
        self._children.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def managed():
            done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                                  text=True)
            return "window id" in done.stdout

        wait_for(managed, f"the window manager on {name}", 20)
        return server, name

    class _OnDisplay:
        def __init__(self, session, name):
            self.session = session
            self.name = name

        def __enter__(self):
            self.saved = self.session.env["DISPLAY"]
            self.session.env["DISPLAY"] = self.name

        def __exit__(self, *exc):
            self.session.env["DISPLAY"] = self.saved

    def on_display(self, name):
        return Session._OnDisplay(self, name)

    def _start_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL)
        self._children.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise JourneyFailure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        for key in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"):
            os.environ[key] = self.env[key]
        # The accessibility bus, started now so the program finds it at once.
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)), None)
        if launcher is None:
            raise JourneyFailure("at-spi-bus-launcher is not installed (package at-spi2-core)")
        self._spawn([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import gi

        gi.require_version("Gdk", "3.0")
        gi.require_version("GdkX11", "3.0")
        from gi.repository import Gdk, GdkX11

        Gdk.init([])
        screen = Gdk.Screen.get_default()
        wait_for(lambda: GdkX11.X11Screen.get_window_manager_name(screen) not in (None, "", "unknown"),
                 "the window manager", 20)

    # Starting the program
    def start(self, *args, wait_window=True, cwd=None, extra_env=None, file_size_limit=None):
        """Starts the program with these arguments; waits for its main window unless told not to.
        file_size_limit: no file the program writes may grow beyond these bytes (a write past it
        fails as on a full disk)."""
        index = len(self.apps)
        stderr_path = self.path(f"talvor-{index}.stderr")
        stdout_path = self.path(f"talvor-{index}.stdout")
        env = dict(self.env)
        if extra_env:
            env.update(extra_env)
        argv = [self.program, *args]
        if os.environ.get("JOURNEY_GDB"):
            # A developer's aid: toolkit criticals stop the program with a backtrace in its stderr.
            commands = os.environ["JOURNEY_GDB"]
            if not os.path.isfile(commands):
                env["G_DEBUG"] = "fatal-criticals"
            argv = ["gdb", "-batch", *(["-x", commands] if os.path.isfile(commands) else ["-ex", "run", "-ex", "bt"]),
                    "--args", *argv]
        limit = None
        if file_size_limit is not None:
            def limit():
                import resource

                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        with open(stderr_path, "w") as err, open(stdout_path, "w") as out:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=err, cwd=cwd or self.home, preexec_fn=limit)
        app = App(self, process, stderr_path, stdout_path)
        self.apps.append(app)
        if wait_window:
            app.main_window(timeout=90)
            app.wait_splash_gone()
        return app

    def run_program(self, *args, timeout=60, extra_env=None, without_display=False):
        """Runs the program to its end (a hand-over, --version) and returns (status, stdout, stderr)."""
        env = dict(self.env)
        if extra_env:
            env.update(extra_env)
        if without_display:
            env.pop("DISPLAY", None)
        done = subprocess.run([self.program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout, cwd=self.home)
        return done.returncode, done.stdout, done.stderr

    # Keys and the mouse
    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def key(self, *keys, delay_ms=40):
        """Presses keys in turn, as xdotool names them: "ctrl+g", "Return", "End"."""
        self._xdotool("key", "--delay", str(delay_ms), *keys)

    def type(self, text, delay_ms=25):
        self._xdotool("type", "--delay", str(delay_ms), "--", text)

    def _move(self, x, y):
        """The xdotool words that bring the pointer to (x, y): none when it stands there already, where
        a synchronous move would wait seconds for a motion that never comes."""
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, capture_output=True,
                               text=True).stdout
        fields = dict(word.split("=", 1) for word in where.split() if "=" in word)
        if fields.get("X") == str(int(x)) and fields.get("Y") == str(int(y)):
            return []
        return ["mousemove", "--sync", str(x), str(y)]

    def click_at(self, x, y, button=1, count=1, modifiers=()):
        args = self._move(x, y)
        for modifier in modifiers:
            args += ["keydown", modifier]
        args += ["click", "--repeat", str(count), "--delay", "80", str(button)]
        for modifier in reversed(modifiers):
            args += ["keyup", modifier]
        self._xdotool(*args)

    def point_at(self, x, y):
        """Moves the pointer there without clicking (out of the way of hover tips, say)."""
        args = self._move(x, y)
        if args:
            self._xdotool(*args)

    def drag(self, start, end, steps=12):
        """Presses the left button at start (x, y), moves to end in steps, as a hand does, and lets
        go there."""
        (x0, y0), (x1, y1) = start, end
        self._xdotool(*self._move(x0, y0), "mousedown", "1")
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            args = self._move(x, y)
            if args:
                self._xdotool(*args)
            time.sleep(0.05)
        time.sleep(0.3)
        self._xdotool("mouseup", "1")

    def signal(self, app, number):
        os.kill(app.pid, number)

    # Pixels
    def screenshot(self, name, box=None):
        """Saves the screen, or the (x, y, w, h) box of it, as NAME.png in the output folder and
        returns a Picture of it."""
        import gi

        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk

        root = Gdk.get_default_root_window()
        if box is None:
            box = (0, 0, root.get_width(), root.get_height())
        x, y, w, h = box
        pixbuf = Gdk.pixbuf_get_from_window(root, x, y, w, h)
        if pixbuf is None:
            raise JourneyFailure(f"could not read the screen at {box}")
        os.makedirs(self.out_dir, exist_ok=True)
        path = os.path.join(self.out_dir, f"{self.name}-{name}.png")
        pixbuf.savev(path, "png", [], [])
        return Picture(pixbuf, path)

    # The end
    def check_stderr(self, app, only_log=False):
        """Fails on toolkit warnings and sanitizer reports in the program's standard error; with
        only_log, on any line that is not the program's own log either."""
        problems = []
        for line in app.stderr().splitlines():
            if not line.strip():
                continue
            if GTK_WARNINGS.search(line) or SANITIZER_REPORTS.search(line):
                problems.append(line)
            elif only_log and not LOG_LINE.match(line):
                problems.append(line)
        if problems:
            raise JourneyFailure("the program's standard error holds:\n" + "\n".join(problems[:40]))

    def close(self, failed):
        for app in self.apps:
            if app.running():
                app.process.terminate()
                try:
                    app.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    app.process.kill()
                    app.process.wait()
        for child in reversed(self._children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
        self._xvfb.terminate()
        try:
            self._xvfb.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self._xvfb.kill()
        if failed or self.keep:
            print(f"session folder kept: {self.root}", file=sys.stderr)
        else:
            shutil.rmtree(self.root, ignore_errors=True)


class Picture:
    def __init__(self, pixbuf, path):
        self.pixbuf = pixbuf
        self.path = path
        self.width = pixbuf.get_width()
        self.height = pixbuf.get_height()
        self._rowstride = pixbuf.get_rowstride()
        self._channels = pixbuf.get_n_channels()
        self._pixels = pixbuf.get_pixels()

    def pixel(self, x, y):
        i = y * self._rowstride + x * self._channels
        return tuple(self._pixels[i:i + 3])

    def count(self, colour, box=None):
        """How many pixels of exactly this (r, g, b) colour the picture, or a box of it, holds."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        n = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if self.pixel(x, y) == colour:
                    n += 1
        return n

    def rows_with(self, colour, box=None):
        """The rows (y) of the picture, or a box of it, that hold the colour."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        rows = []
        for y in range(y0, y0 + h):
            if any(self.pixel(x, y) == colour for x in range(x0, x0 + w)):
                rows.append(y)
        return rows


# ---------------------------------------------------------------------------------------------
# Files the journeys set up

def copy_tree(source, target):
    shutil.copytree(source, target, symlinks=False)
    return target


def project_xml(source="./src", classpath=(), web_pages=None):
    """The text of a project file compiling `source` into ./output with the jars of `classpath`; a web
    project when it has `web_pages`."""
    entries = [f'            <src path="{source}" />']
    entries += [f'            <classpath path="{jar}" />' for jar in classpath]
    if web_pages is not None:
        entries.append(f'            <webpages path="{web_pages}" />')
    project_type = 2 if web_pages is not None else 0
    return (f'<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100" type="{project_type}">\n'
            '    <target name="compile_project">\n        <javac outputpath="./output">\n'
            + "\n".join(entries) + '\n        </javac>\n    </target>\n'
            '    <target name="proj">\n    </target>\n</project>\n')


def write_workspace(root, name, sources, open_files, web_pages=None, classpath=()):
    """A workspace of one project under `root`: sources (relative path -> text) in its src folder,
    pages in its web folder (a web project then), the jars of `classpath` on its class path, and
    `open_files` (paths relative to the project) open, the first one active. Returns the .cws path."""
    write(os.path.join(root, name + ".cpj"),
          project_xml(classpath=classpath, web_pages="./web" if web_pages is not None else None))
    write(os.path.join(root, name + ".cws"),
          f'<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100">\n    <target name="workspace">\n'
          f'        <property name="name" value="{name}" />\n        <projs>\n            <proj>./{name}.cpj</proj>\n'
          f'        </projs>\n        <setting>\n            <activeproj>{name}</activeproj>\n        </setting>\n'
          '    </target>\n</project>\n')
    opened = "".join(f"            <file>\n                <path>./{path}</path>\n                <lineno>1</lineno>\n"
                     "            </file>\n" for path in reversed(open_files))
    write(os.path.join(root, name + ".cwi"),
          '<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100">\n    <target name="workspacelayout">\n'
          f'        <openeddocuments>\n{opened}        </openeddocuments>\n'
          f'        <activedocument>./{open_files[0]}</activedocument>\n    </target>\n'
          '    <target name="bookmarks" nextnewbookmarkid="0">\n    </target>\n</project>\n')
    for relative, text in sources.items():
        write(os.path.join(root, "src", relative), text)
    for relative, text in (web_pages or {}).items():
        write(os.path.join(root, "web", relative), text)
    return os.path.join(root, name + ".cws")


# Debian's hamcrest archive (package libhamcrest-java): the class-path library of the journeys' projects.
HAMCREST = "/usr/share/java/hamcrest-2.2.jar"


def hamcrest():
    """The hamcrest archive's path; fails the journey when it is not installed."""
    expect(os.path.exists(HAMCREST), f"{HAMCREST} is installed (Debian's libhamcrest-java)")
    return HAMCREST


def frame_grey(pixel, grey):
    """The grey of a placeholder box's frame, also under a translucent line band."""
    return all(abs(c - g) <= 40 for c, g in zip(pixel, grey)) and max(pixel) - min(pixel) <= 40


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def write_workspace_of(folder, name, projects):
    """Writes the workspace `name`.cws in `folder` listing the project files `projects` (relative to it),
    the first one active; returns its path."""
    entries = "".join(f"            <proj>./{p}</proj>\n" for p in projects)
    active = os.path.splitext(os.path.basename(projects[0]))[0]
    return write(os.path.join(folder, f"{name}.cws"), f"""<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100">
    <target name="workspace">
        <property name="name" value="{name}" />
        <projs>
{entries}        </projs>
        <setting>
            <activeproj>{active}</activeproj>
        </setting>
    </target>
</project>
""")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def expect(condition, message):
    if not condition:
        raise JourneyFailure(message)


def expect_equal(actual, wanted, what):
    if actual != wanted:
        raise JourneyFailure(f"{what}: wanted {wanted!r}, saw {actual!r}")


# ---------------------------------------------------------------------------------------------
# Running cases

def _run_case(function, program, out_dir, keep):
    session = Session(function.__name__, program, out_dir, keep)
    failed = True
    try:
        function(session)
        failed = False
    finally:
        if failed:
            for app in session.apps:
                try:
                    print(app.describe(), file=sys.stderr)
                except Exception as error:
                    print(f"(could not describe the program: {error!r})", file=sys.stderr)
        session.close(failed)


def _explore(session):
    """--explore: starts the program and prints what the accessibility tree shows, for a person
    writing a journey."""
    app = session.start(*session.explore_args)
    print(app.describe())
    if session.explore_wait:
        input("the program runs on " + session.display + "; press Enter to end it ")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--explore", nargs="*", metavar="ARG",
                        help="start the program with these arguments, print its accessibility tree and end")
    parser.add_argument("--wait", action="store_true", help="with --explore: keep it running until Enter")
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "talvor-user-shots"))
    parser.add_argument("--keep", action="store_true", help="keep each session's folder")
    parser.add_argument("--one", help=argparse.SUPPRESS)
    parser.add_argument("cases", nargs="*")
    options = parser.parse_args()
    if options.explore is not None:
        session = Session("explore", options.program, options.out, keep=options.keep)
        session.explore_args = options.explore
        session.explore_wait = options.wait
        try:
            _explore(session)
        finally:
            session.close(False)
        return
    by_name = {f.__name__: f for f in _cases}

    if options.one:
        # One case in this process: the accessibility bus of a session is bound at first use.
        try:
            _run_case(by_name[options.one], options.program, options.out, options.keep)
        except JourneyFailure as failure:
            print(f"FAILED {options.one}: {failure}", file=sys.stderr)
            sys.exit(1)
        except Exception:
            traceback.print_exc()
            print(f"FAILED {options.one}", file=sys.stderr)
            sys.exit(1)
        print(f"passed {options.one}")
        return

    names = options.cases or list(by_name)
    unknown = [n for n in names if n not in by_name]
    if unknown:
        print(f"no such case: {', '.join(unknown)}; known: {', '.join(by_name)}", file=sys.stderr)
        sys.exit(2)
    failures = []
    for name in names:
        started = time.monotonic()
        argv = [PYTHON, sys.argv[0], "--program", options.program, "--out", options.out, "--one", name]
        if options.keep:
            argv.append("--keep")
        status = subprocess.call(argv)
        print(f"{name}: {'ok' if status == 0 else 'FAILED'} ({time.monotonic() - started:.1f} s)", flush=True)
        if status != 0:
            failures.append(name)
    if failures:
        print(f"failed: {', '.join(failures)}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
