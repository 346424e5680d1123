"""Running the cases of a journey file, each in a process and a session of its own."""

import argparse
import os
import sys
import tempfile
import time
import traceback

from .core import JourneyFailure, _cases
from .session import Session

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


def _one(function, options):
    """Runs one case in this process and answers its exit status."""
    try:
        _run_case(function, options.program, options.out, options.keep)
    except JourneyFailure as failure:
        print(f"FAILED {function.__name__}: {failure}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        print(f"FAILED {function.__name__}", file=sys.stderr)
        return 1
    print(f"passed {function.__name__}")
    return 0


def _in_child(function, options):
    """Runs one case in a process of its own, forked from this one with the journey file read: the
    accessibility bus of a session is bound at first use, so the parent never touches the tree, the
    toolkit or a display, and a new interpreter per case would only read the same files again."""
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid == 0:
        status = 1
        try:
            status = _one(function, options)
        finally:
            sys.stdout.flush()
            sys.stderr.flush()
            os._exit(status)
    return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])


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
    parser.add_argument("--share", metavar="K/N",
                        help="run the K-th of N equal shares of the cases (1-based), so a long file runs as N tests")
    parser.add_argument("cases", nargs="*")
    options = parser.parse_args()
    if not os.access(options.program, os.X_OK):
        # The Release program of ./test.sh's journeys is built by scripts/release-build.sh.
        parser.error(f"--program {options.program}: no such program; build it first")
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
        sys.exit(_one(by_name[options.one], options))

    names = options.cases or list(by_name)
    if options.share:
        k, n = (int(x) for x in options.share.split("/"))
        if not 1 <= k <= n:
            parser.error(f"--share {options.share}: K must be 1 to N")
        names = names[k - 1::n]
    if not names:
        # A share past the cases named would pass having run nothing.
        parser.error(f"--share {options.share} of {len(options.cases or by_name)} case(s) leaves none to run")
    unknown = [n for n in names if n not in by_name]
    if unknown:
        print(f"no such case: {', '.join(unknown)}; known: {', '.join(by_name)}", file=sys.stderr)
        sys.exit(2)
    failures = []
    for name in names:
        started = time.monotonic()
        status = _in_child(by_name[name], options)
        print(f"{name}: {'ok' if status == 0 else 'FAILED'} ({time.monotonic() - started:.1f} s)", flush=True)
        if status != 0:
            failures.append(name)
    if failures:
        print(f"failed: {', '.join(failures)}", file=sys.stderr)
        sys.exit(1)
