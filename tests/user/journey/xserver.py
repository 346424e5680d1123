"""Keys, typing and the pointer sent to a display as the XTest events xdotool sends, and its windows
found by name or process as xdotool and xwininfo find them, over one connection held for the session:
a process per key, look-up or move cost a case about as much CPU as its window manager."""

import re
import time

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
from Xlib.ext import xtest

# The modifier names xdotool takes in a key sequence ("ctrl+shift+u").
MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "meta": "Meta_L",
             "super": "Super_L"}
# The moment between a journey's seeing what it waits for and its keys or moves reaching the
# program, as xdotool's start gave it on a loaded machine: a key sent the instant the tree shows a
# dialog can come before the dialog has the keyboard, where no person's hand is that quick (at 50 ms
# a key after a click still met the focus on its way, now and then).
LEAD_IN = 0.1
POINTER_LEAD_IN = 0.1
# xdotool's pause between a button's press and its release.
CLICK_HOLD = 0.012
# xdotool's default delay of keydown and keyup.
KEY_UP_DOWN_DELAY_MS = 12


class Unmapped(Exception):
    """A key the display's keyboard map has no plain or shifted place for: xdotool maps one for it."""


class XServer:
    def __init__(self, name):
        self.name = name
        self.display = xdisplay.Display(name)
        # A request without a reply that fails (a window gone meanwhile) is reported here, not printed.
        self.display.set_error_handler(lambda *error: None)
        self.root = self.display.screen().root
        self._atoms = {}

    def close(self):
        try:
            self.display.close()
        except Exception:  # its server may be gone already (a second display the journey took away)
            pass

    def _atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.display.intern_atom(name)
        return self._atoms[name]

    # Keys
    def keycode(self, name):
        """(keycode, shifted) of a key named as xdotool names it ("Return", "a", "comma", "ctrl");
        Unmapped when the map has it nowhere plain or shifted."""
        keysym = XK.string_to_keysym(MODIFIERS.get(name.lower(), name))
        if keysym == X.NoSymbol and len(name) == 1 and ord(name) < 0x100:
            keysym = ord(name)  # Latin-1 keysyms are the characters' codes
        if keysym == X.NoSymbol:
            raise Unmapped(name)
        places = sorted(((index, code) for code, index in self.display.keysym_to_keycodes(keysym)))
        if not places or places[0][0] > 1:
            raise Unmapped(name)
        index, code = places[0]
        return code, index == 1

    def _chord(self, sequence):
        """The keycodes to press in turn for "ctrl+g": Shift added where a key needs it."""
        codes = []
        for name in sequence.split("+") if sequence != "+" else ["plus"]:
            if not name:
                raise Unmapped(sequence)
            code, shifted = self.keycode(name)
            if shifted:
                shift = self.keycode("Shift_L")[0]
                if shift not in codes:
                    codes.append(shift)
            codes.append(code)
        return codes

    def _event(self, kind, detail, pause):
        xtest.fake_input(self.display, kind, detail)
        self.display.sync()
        if pause > 0:
            time.sleep(pause)

    def keys(self, sequences, delay_ms):
        """Presses each sequence's keys and lets them go in reverse, a half delay after each event and
        a delay between sequences, as `xdotool key --delay` does. All are looked up first: an unmapped
        one raises Unmapped before any key is sent."""
        chords = [self._chord(sequence) for sequence in sequences]
        half = delay_ms / 2000
        for i, codes in enumerate(chords):
            if i:
                time.sleep(delay_ms / 1000)
            for code in codes:
                self._event(X.KeyPress, code, half)
            for code in reversed(codes):
                self._event(X.KeyRelease, code, half)

    def key_down(self, name):
        for code in self._chord(name):
            self._event(X.KeyPress, code, KEY_UP_DOWN_DELAY_MS / 1000)

    def key_up(self, name):
        for code in reversed(self._chord(name)):
            self._event(X.KeyRelease, code, KEY_UP_DOWN_DELAY_MS / 1000)

    def type(self, text, delay_ms):
        """Types the characters as keys, as `xdotool type --delay` does; Unmapped, before any key is
        sent, for a character the map lacks."""
        self.keys(_key_names(text), delay_ms)

    def type_check(self, text):
        """Unmapped when a character of the text has no key in the map."""
        for name in _key_names(text):
            self._chord(name)

    # The pointer
    def pointer(self):
        reply = self.root.query_pointer()
        return reply.root_x, reply.root_y

    def move(self, x, y, timeout=5.0):
        """Moves the pointer to (x, y) and returns once the server has it there."""
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()
        deadline = time.monotonic() + timeout
        while self.pointer() != (int(x), int(y)) and time.monotonic() < deadline:
            time.sleep(0.005)

    def button(self, number, down):
        self._event(X.ButtonPress if down else X.ButtonRelease, int(number), 0)

    def click(self, number, repeat=1, delay_ms=100):
        for _ in range(repeat):
            self._event(X.ButtonPress, int(number), CLICK_HOLD)
            self._event(X.ButtonRelease, int(number), delay_ms / 1000)

    # Windows
    def _name_of(self, window):
        value = window.get_full_property(self._atom("_NET_WM_NAME"), self._atom("UTF8_STRING"))
        if value is not None and value.value:
            raw = value.value
            return raw.decode("utf-8", "replace") if isinstance(raw, bytes) else str(raw)
        value = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        if value is not None and value.value:
            raw = value.value
            return raw.decode("latin-1") if isinstance(raw, bytes) else str(raw)
        return ""

    def _pid_of(self, window):
        value = window.get_full_property(self._atom("_NET_WM_PID"), Xatom.CARDINAL)
        return value.value[0] if value is not None and len(value.value) else None

    def search(self, name=None, pid=None):
        """The showing windows whose title matches the pattern (without regard to case) and whose
        process is `pid`, where given; in xdotool's order: a window's children, then theirs."""
        pattern = re.compile(name, re.IGNORECASE) if name is not None else None
        found = []

        def visit(window):
            try:
                children = window.query_tree().children
            except xerror.XError:
                return
            for child in children:
                try:
                    if child.get_attributes().map_state != X.IsViewable:
                        continue
                    if pid is not None and self._pid_of(child) != pid:
                        continue
                    if pattern is not None and not pattern.search(self._name_of(child)):
                        continue
                except xerror.XError:  # gone meanwhile
                    continue
                found.append(child.id)
            for child in children:
                visit(child)

        visit(self.root)
        return found

    def box_of(self, window):
        """(x, y, w, h) on screen of the window with this id, or None when it is gone."""
        try:
            handle = self.display.create_resource_object("window", int(window))
            geometry = handle.get_geometry()
            # The outer corner, border included, on the root, as xwininfo tells it.
            at = self.root.translate_coords(handle, -geometry.border_width, -geometry.border_width)
            return at.x, at.y, geometry.width, geometry.height
        except (xerror.XError, ValueError):
            return None

    def window_manager(self):
        """The name the running window manager gives itself, or None before one runs."""
        check = self._atom("_NET_SUPPORTING_WM_CHECK")
        try:
            value = self.root.get_full_property(check, Xatom.WINDOW)
            if value is None or not len(value.value):
                return None
            window = self.display.create_resource_object("window", value.value[0])
            mine = window.get_full_property(check, Xatom.WINDOW)
            if mine is None or not len(mine.value) or mine.value[0] != value.value[0]:
                return None
            return self._name_of(window) or None
        except xerror.XError:
            return None


def _key_names(text):
    return ["Return" if c == "\n" else "Tab" if c == "\t" else c for c in text]
