"""One case's session: its folders, display, buses and window manager, the programs it starts,
standard error judged, and screenshots."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from .app import App
from .core import JourneyFailure, SOURCE_DIR, wait_for
from .xserver import LEAD_IN, POINTER_LEAD_IN, Unmapped, XServer

# What fails a journey: any critical or warning of the toolkit's libraries (GTK, GDK, GLib and its
# object system, ATK, pixman), its debug lines, and widgets drawn with less room than their content needs. None is
# ignored by its text: each has a cause in the program to mend.
GTK_WARNINGS = re.compile(r"\b(Gtk|Gdk|GLib|GLib-GObject|GLib-GIO|Atk|Pango|GdkPixbuf)-(CRITICAL|WARNING)|"
                          r"pixman_\w+: |Negative content width|^\d\d:\d\d:\d\d: Debug: ")


# A sanitizer's report, or the program's own lock-order check: the test build stops at a broken order,
# the Release build only says so here and goes on.
SANITIZER_REPORTS = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer|"
                               r"^talvor: lock order broken: ")


# The program's own log lines: "HH:MM:SS.mmm TID| ..." (errors and warnings also go to stderr).
LOG_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d{3} \d+\| ")


def screen_size():
    """The virtual display's size, "WIDTHxHEIGHT": 1280x1024 unless JOURNEY_SCREEN names another."""
    size = os.environ.get("JOURNEY_SCREEN", "1280x1024")
    if not re.fullmatch(r"\d{3,5}x\d{3,5}", size):
        raise JourneyFailure(f"JOURNEY_SCREEN is not WIDTHxHEIGHT: {size!r}")
    return size


def xvfb_server(size=None):
    """Starts an Xvfb server of `size` ("WIDTHxHEIGHT", the journeys' screen_size() by default) on a
    display number it picks itself: a number chosen here could be another session's display. Returns
    (process, ":N") once the server takes connections. Without GLX: the program draws without GL,
    and the server's loading of the software GL driver was half its start."""
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{size or screen_size()}x24", "-nolisten", "tcp",
         "-noreset", "-extension", "GLX"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


class Session:
    def __init__(self, name, program, out_dir, keep=False):
        self.name = name
        self.program = os.path.abspath(program)
        self.out_dir = out_dir
        self.keep = keep
        # Sockets live below the root (the accessibility bus's among them) and a socket's path holds
        # at most 107 bytes: a long case name would leave the program without its accessibility.
        self.root = tempfile.mkdtemp(prefix=f"talvor-{name[:24]}-")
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
        self._servers = {}
        self.last_right_click = None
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

    def _start_display(self):
        self._xvfb, self.display = xvfb_server()
        self.env["DISPLAY"] = self.display
        os.environ["DISPLAY"] = self.display

    def second_display(self):
        """Another display with its own window manager, which the journey may take away (the
        journey's own screenshots stay on the first); returns its Xvfb process and its name. Keys
        and clicks go to it inside `with session.on_display(name)`."""
        server, name = xvfb_server()
        self._children.append(server)
        env = dict(self.env, DISPLAY=name)
        self._children.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        wait_for(lambda: self._x(name).window_manager(), f"the window manager on {name}", 20)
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

    class _Elsewhere:
        def __init__(self, session, app):
            self.session = session
            self.app = app

        def _windows_of(self, pid):
            return self.session._x().search(pid=pid)

        def _activate(self, window):
            self.session._xdotool("windowactivate", "--sync", str(window))
            time.sleep(1)

        def __enter__(self):
            self.other = self.session._spawn(["xmessage", "-title", "Elsewhere", "another program's window"],
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Found by its title: xmessage sets no process id on its window.
            window = wait_for(lambda: next(iter(self.session._x().search(name="^Elsewhere$")), None),
                              "another program's window", 20)
            self._activate(window)
            return self

        def __exit__(self, *exc):
            self.other.terminate()
            self.other.wait(timeout=10)
            # The program's largest window: its main window.
            boxes = {w: self.session.box_of(w) for w in self._windows_of(self.app.pid)}
            window = max((w for w, box in boxes.items() if box), key=lambda w: boxes[w][2] * boxes[w][3])
            self._activate(window)

    def elsewhere(self, app):
        """`with session.elsewhere(app):` another program's window has the focus inside, as when a
        person goes over to it; leaving the block closes that window and brings the program's main
        window back to the front."""
        return Session._Elsewhere(self, app)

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
        wait_for(lambda: self._x().window_manager(), "the window manager", 20, interval=0.02)

    # Starting the program
    def start(self, *args, wait_window=True, cwd=None, extra_env=None, file_size_limit=None, ordinary_user=False,
              program=None):
        """Starts the program with these arguments; waits for its main window unless told not to.
        file_size_limit: no file the program writes may grow beyond these bytes (a write past it
        fails as on a full disk). ordinary_user: the program keeps its user (and so its buses and
        display) but loses root's right to read and write any file: a file of mode 000 is refused it.
        program: another build of the program to start (the sanitizer build, for a case that needs a
        slow parse: TALVOR_SANITIZED_PROGRAM)."""
        index = len(self.apps)
        stderr_path = self.path(f"talvor-{index}.stderr")
        stdout_path = self.path(f"talvor-{index}.stdout")
        env = dict(self.env)
        if extra_env:
            env.update(extra_env)
        argv = [program or self.program, *args]
        if ordinary_user:
            argv = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--", *argv]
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
    def _x(self, name=None):
        """The connection to the display keys and clicks go to now (or to the one named)."""
        name = name or self.env["DISPLAY"]
        if name not in self._servers:
            self._servers[name] = XServer(name)
        return self._servers[name]

    def _xdotool(self, *args):
        """Runs an xdotool command chain; keys and pointer moves are sent over the session's own
        connection, anything else (or a key the keyboard map lacks) by xdotool. Buttons stay with
        xdotool: over the connection, a right click on a list just after an entry of its context
        menu was chosen showed no menu, where the same events from xdotool did."""
        try:
            actions = _xdotool_actions(args)
        except (ValueError, IndexError):
            actions = None
        if actions is not None and any(a[0] in ("click", "mousedown", "mouseup") for a in actions):
            actions = None
        if actions is not None:
            server = self._x()
            try:
                for action in actions:  # every key looked up before any is sent
                    if action[0] in ("key", "keydown", "keyup"):
                        for sequence in action[-1]:
                            server._chord(sequence)
            except Unmapped:
                actions = None
        if actions is None:
            subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)
            return
        time.sleep(POINTER_LEAD_IN if any(a[0] == "mousemove" for a in actions) else LEAD_IN)
        for action in actions:
            verb = action[0]
            if verb == "mousemove":
                server.move(action[1], action[2])
            elif verb in ("mousedown", "mouseup"):
                server.button(action[1], verb == "mousedown")
            elif verb == "click":
                server.click(action[1], repeat=action[2], delay_ms=action[3])
            elif verb == "key":
                server.keys(action[2], action[1])
            else:
                for sequence in action[1]:
                    (server.key_down if verb == "keydown" else server.key_up)(sequence)

    def key(self, *keys, delay_ms=40):
        """Presses keys in turn, as xdotool names them: "ctrl+g", "Return", "End"."""
        self._xdotool("key", "--delay", str(delay_ms), *keys)

    def type(self, text, delay_ms=25):
        try:
            self._x().type_check(text)
            time.sleep(LEAD_IN)
            self._x().type(text, delay_ms)
        except Unmapped:
            subprocess.run(["xdotool", "type", "--delay", str(delay_ms), "--", text], env=self.env, check=True,
                           stdout=subprocess.DEVNULL)

    def _move(self, x, y):
        """The xdotool words that bring the pointer to (x, y): none when it stands there already, where
        a synchronous move would wait seconds for a motion that never comes."""
        if self._x().pointer() == (int(x), int(y)):
            return []
        return ["mousemove", "--sync", str(x), str(y)]

    def click_at(self, x, y, button=1, count=1, modifiers=()):
        # A right click is remembered: a person whose right click showed no menu clicks again.
        self.last_right_click = (x, y) if button == 3 and count == 1 and not modifiers else None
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

    def drag(self, start, end, steps=12, button=1, hold=0.3, shown=None, pressed=None, timeout=30):
        """Presses the button (the left one unless told) at start (x, y), moves to end in steps, as a
        hand does, stays there for `hold` seconds and lets go. pressed: (what, predicate), what a
        person sees the press do before moving. shown: (what, predicate), the drag's feedback a
        person waits to see at the end before letting go; meanwhile the hand stirs a pixel now and
        then, as a hand does (a busy program may have let the moves before pass unseen)."""
        (x0, y0), (x1, y1) = start, end
        self._xdotool(*self._move(x0, y0), "mousedown", str(button))
        if pressed is not None:
            try:
                wait_for(pressed[1], pressed[0], timeout=timeout, interval=0.2)
            except JourneyFailure:
                self._xdotool("mouseup", str(button))
                raise
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            args = self._move(x, y)
            if args:
                self._xdotool(*args)
            time.sleep(0.05)
        if shown is not None:
            what, predicate = shown
            stirs = iter(range(1 << 30))

            def seen():
                if predicate():
                    return True
                self.point_at(x1 + next(stirs) % 2, y1)
                return False

            try:
                wait_for(seen, what, timeout=timeout, interval=0.5)
            except JourneyFailure:
                self._xdotool("mouseup", str(button))
                raise
        time.sleep(hold)
        self._xdotool("mouseup", str(button))

    def signal(self, app, number):
        os.kill(app.pid, number)

    def window_box(self, title):
        """The (x, y, w, h) on screen of the showing top-level window whose title matches the pattern,
        or None; asked of the display itself, for a program too busy to answer the accessibility tree."""
        for window in reversed(self._x().search(name=title)):
            box = self.box_of(window)
            if box is not None:
                return box
        return None

    def box_of(self, window):
        """The (x, y, w, h) on screen of the X window with this id, or None when it is gone or empty."""
        box = self._x().box_of(window)
        return box if box is not None and box[2] > 1 and box[3] > 1 else None

    # Pixels
    def screenshot(self, name, box=None):
        """Saves the screen, or the (x, y, w, h) box of it, as NAME.png in the output folder and
        returns a Picture of it."""
        import gi

        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk

        Gdk.init([])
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
    def check_stderr(self, app, only_log=False, empty=False):
        """Fails on toolkit warnings and sanitizer reports in the program's standard error; with
        only_log, on any line that is not the program's own log either; with empty, on any line at
        all (ordinary use leaves the error stream empty)."""
        problems = []
        for line in app.stderr().splitlines():
            if not line.strip():
                continue
            if empty or GTK_WARNINGS.search(line) or SANITIZER_REPORTS.search(line):
                problems.append(line)
            elif only_log and not LOG_LINE.match(line):
                problems.append(line)
        if problems:
            raise JourneyFailure("the program's standard error holds:\n" + "\n".join(problems[:40]))

    def _print_log_tail(self, lines=60):
        """The program's own log, last lines (the scan of each archive left out): CI drops
        the kept folder with its clone."""
        path = os.path.join(self.state, "talvor", "talvor.log")
        try:
            with open(path, errors="replace") as log:
                tail = [line for line in log if "ScanClassDirectories:" not in line][-lines:]
        except OSError:
            return
        print(f"the program's log, last {len(tail)} lines:", file=sys.stderr)
        sys.stderr.writelines(tail)

    def close(self, failed):
        for server in self._servers.values():
            server.close()
        self._servers.clear()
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
        if failed:
            self._print_log_tail()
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


# The xdotool commands a session sends itself, and the options each takes.
_XDOTOOL_WORDS = {"mousemove": ("--sync",), "mousedown": (), "mouseup": (), "click": ("--repeat", "--delay"),
                  "key": ("--delay",), "keydown": (), "keyup": ()}


def _xdotool_actions(args):
    """An xdotool command chain as actions: ("mousemove", x, y), ("mousedown"|"mouseup", button),
    ("click", button, repeat, delay_ms), ("key", delay_ms, [sequence...]), ("keydown"|"keyup",
    [sequence...]); None when it holds a command or an option not among these, ValueError when its
    words do not parse."""
    actions = []
    words = list(args)
    while words:
        verb = words.pop(0)
        if verb not in _XDOTOOL_WORDS:
            return None
        options = {}
        while words and words[0].startswith("--"):
            option = words.pop(0)
            if option not in _XDOTOOL_WORDS[verb]:
                return None
            options[option] = True if option == "--sync" else int(words.pop(0))
        if verb == "mousemove":
            actions.append((verb, int(words.pop(0)), int(words.pop(0))))
        elif verb in ("mousedown", "mouseup"):
            actions.append((verb, int(words.pop(0))))
        elif verb == "click":
            actions.append((verb, int(words.pop(0)), options.get("--repeat", 1), options.get("--delay", 100)))
        else:
            # A key list ends at the next command, as xdotool reads it.
            keys = []
            while words and words[0] not in _XDOTOOL_WORDS:
                keys.append(words.pop(0))
            if not keys:
                raise ValueError(f"xdotool {verb} without a key")
            actions.append(("key", options.get("--delay", 12), keys) if verb == "key" else (verb, keys))
    return actions
