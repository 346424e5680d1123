"""What a screen reader hears: the events of the accessibility bus it speaks from (focus, active
descendant, selection, states, caret, text), as the keys move in the program."""

import time

from . import tree
from .core import JourneyFailure, _safe

KINDS = ("object:active-descendant-changed", "object:selection-changed", "object:state-changed:focused",
         "object:state-changed:selected", "object:state-changed:expanded", "object:state-changed:checked",
         "object:text-caret-moved", "object:text-selection-changed", "object:text-changed")


def named(accessible):
    return _safe(lambda: accessible.get_name(), None)


def role_of(accessible):
    return _safe(lambda: accessible.get_role_name(), None)


class Ear:
    """Listens to the accessibility bus as a screen reader does; what it heard since it was last
    cleared, as (type, detail1, source, any_data)."""

    def __init__(self, pids, extra=()):
        tree._atspi()  # the session's display and bus are set by now
        from gi.repository import Atspi, GLib

        self._glib = GLib
        self._pids = pids
        self.heard = []
        self._listener = Atspi.EventListener.new(self._hear)
        # Kinds heard beyond a reader's usual ones: a tool tip's showing and new name.
        self._kinds = KINDS + tuple(extra)
        for kind in self._kinds:
            self._listener.register(kind)

    def _hear(self, event):
        try:
            if event.source.get_process_id() not in self._pids:
                return
        except Exception:
            return
        self.heard.append((event.type, event.detail1, event.source, event.any_data))

    def pump(self, seconds):
        context = self._glib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    def clear(self):
        self.pump(0.5)
        self.heard = []

    def find(self, found, timeout):
        """The first event heard that `found` picks, waiting up to `timeout`; None when none came."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump(0.1)
            for event in self.heard:
                try:
                    if found(*event):
                        return event
                except Exception:
                    continue
            if time.monotonic() >= deadline:
                return None

    def wait(self, found, what, timeout=15):
        """Waits until `found` picks an event of those heard; fails naming what was heard."""
        event = self.find(found, timeout)
        if event is None:
            raise JourneyFailure(f"no event told {what}; heard: {self.summary()}")
        return event

    def summary(self):
        lines = []
        for kind, detail, source, data in self.heard[:40]:
            role = _safe(lambda: source.get_role_name(), "?")
            name = _safe(lambda: source.get_name(), "?")
            lines.append(f"{kind} {detail} on {role} {name!r}")
        return "\n  ".join(lines) or "nothing"

    def close(self):
        for kind in self._kinds:
            self._listener.deregister(kind)
