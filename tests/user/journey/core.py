"""What every journey uses: the case list, waiting for what a person waits for, and the checks."""

import os
import time

# The folder of the journey files, and the source tree above it.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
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


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT, interval=None, describe=None):
    """Polls predicate until it returns something true, and returns that; fails after timeout with
    what was awaited and, when given, what describe() says was there instead. Without an interval
    the pause between tries is 0.1 s and a tenth of the time waited so far, at most 1 s: each try
    walks the tree and has the program answer, and a long wait (a start, a build, a parse) tried
    ten times a second kept the program and the bus a quarter busy with the asking alone."""
    started = time.monotonic()
    deadline = started + timeout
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
        time.sleep(interval if interval is not None else min(1.0, 0.1 + (time.monotonic() - started) / 10))


def journey_pause(seconds=0.3):
    """A person's short wait for a window to go after a click."""
    time.sleep(seconds)


def _safe(fn, default):
    try:
        return fn()
    except Exception:
        return default


def expect(condition, message):
    if not condition:
        raise JourneyFailure(message)


def expect_equal(actual, wanted, what):
    if actual != wanted:
        raise JourneyFailure(f"{what}: wanted {wanted!r}, saw {actual!r}")
