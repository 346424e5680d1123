"""The accessibility tree: its objects as a person names them, found by role and name."""

import re

from .core import DEFAULT_TIMEOUT, JourneyFailure, _safe, wait_for

def _atspi():
    import pyatspi  # after the session's DISPLAY and D-Bus address are set
    from gi.repository import Atspi

    # A question to the program goes unanswered after 0.8 s by default: on a loaded machine the
    # program answers later, and a person would not have noticed the wait.
    Atspi.set_timeout(20000, 60000)
    return pyatspi


_state_bits = {}


def _state_bit(name):
    """The bit of a state's name ("showing") in a state set: a set read whole into names cost a walk of
    the tree more than the questions to the program did."""
    if not _state_bits:
        pyatspi = _atspi()
        for bit in range(64):
            try:
                _state_bits[pyatspi.stateToString(pyatspi.Atspi.StateType(bit))] = bit
            except (ValueError, KeyError, TypeError):
                continue
    return _state_bits.get(name)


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
        bit = _state_bit(state)
        return bit is not None and bool(self.acc.getState().states >> bit & 1)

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

    @property
    def chosen(self):
        """What a drop-down list shows: its selected entry as the toolkit reports it to a screen
        reader; its name when it reports none (a list named by its label reports its entry so)."""
        try:
            selection = self.acc.querySelection()
            if selection.nSelectedChildren > 0:
                child = selection.getSelectedChild(0)
                if child is not None and child.name:
                    return child.name
        except Exception:
            pass
        return self.name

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

    def actions(self):
        """The names of the object's actions (a link's "activate")."""
        try:
            action = self.acc.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def do_action(self, name):
        """Runs the object's action of that name, as a screen reader's user does. Only for actions the
        program runs after answering: one that opens a modal dialog before it answers holds the tree."""
        action = self.acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == name:
                if not action.doAction(i):
                    raise JourneyFailure(f"{self!r} refused its action {name!r}")
                return
        raise JourneyFailure(f"{self!r} has no action {name!r}: {self.actions()}")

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
