#!/usr/bin/python3
"""A Java file of one long line, opened and typed into at its start and at its end as a person does:
each key is drawn before the next is pressed, the status bar says how such a line is shown, and the
file saved holds every key. The line of 1 MB runs in the suite; the one of 10 MB by hand against a
release build (the editing control lays out the whole line at each key: about 0.75 s there on a
quiet machine, several seconds in the sanitizer build under load)."""
import os
import time

import journey
from journey import case, expect, expect_equal

# Each key is answered well within this on a loaded machine; a line laid out whole took a minute.
KEY_LIMIT = 8
# Reading and first showing 10 MB takes the program a while (about 12 s in a release build on a busy
# machine, several times that in the test build); meanwhile it answers no one.
LOAD_LIMIT = 300

PREFIX = 'class One { String s = "'
SUFFIX = '"; }\n'


def row_pixels(s, box, name):
    """The rows of RGB bytes of a box of the screen."""
    picture = s.screenshot(name, box)
    stride, channels = picture._rowstride, picture._channels
    rows = []
    for y in range(picture.height):
        line = picture._pixels[y * stride:y * stride + picture.width * channels]
        rows.append(bytes(b for i, b in enumerate(line) if i % channels < 3))
    return rows


def moved_right(before, now, start, span, by):
    """Whether every row of `now` shows `before`'s pixels [start, start + span) moved right by `by`."""
    for old, new in zip(before, now):
        if new[3 * (start + by):3 * (start + span + by)] != old[3 * start:3 * (start + span)]:
            return False
    return True


def changed_columns(before, now):
    return max((sum(1 for x in range(len(a) // 3) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3])
                for a, b in zip(before, now)), default=0)


@case
def a_line_of_one_megabyte_answers_each_key(s):
    typed_into_one_line(s, 1)


@case
def a_line_of_ten_megabytes_answers_each_key(s):
    typed_into_one_line(s, 10)


def typed_into_one_line(s, megabytes):
    path = s.path("work", "One.java")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(PREFIX + "x" * (megabytes * 1024 * 1024) + SUFFIX)
    size = os.path.getsize(path)
    app = s.start(path, wait_window=False)
    app.main_window(timeout=LOAD_LIMIT)
    editor = app.editor(timeout=LOAD_LIMIT)

    # Where the line's first characters are drawn, once they are.
    first = journey.wait_for(lambda: editor.character_extents(0)[2] > 0 and editor.character_extents(0),
                             "the line's first character drawn", timeout=LOAD_LIMIT, describe=app.describe)
    x0, y0, _, height = first
    width = journey.wait_for(lambda: editor.character_extents(1)[0] - x0, "the second character drawn",
                             timeout=LOAD_LIMIT, describe=app.describe)
    expect(width > 0, f"characters side by side on the row: {editor.character_extents(1)} after {first}")
    box = (x0 - 2, y0, 60 * width, height)
    s.key("ctrl+Home")
    journey.journey_pause(1.0)
    before = row_pixels(s, box, "before")
    expect(changed_columns(before, [bytes(len(r)) for r in before]) > 10, "the row shows text")

    # Blanks typed before "class": each one moves the text drawn on the row by a character.
    for key in range(1, 6):
        s.key("space", delay_ms=0)
        sent = time.monotonic()
        journey.wait_for(lambda: moved_right(before, row_pixels(s, box, f"key-{key}"), 6, 20 * width, key * width),
                         f"key {key} drawn within {KEY_LIMIT} s of the key", timeout=KEY_LIMIT, interval=0.05,
                         describe=lambda: f"{time.monotonic() - sent:.1f} s after the key")
        print(f"{megabytes} MB line: key {key} drawn {time.monotonic() - sent:.2f} s after it", flush=True)

    # The status bar says how the line is shown, and where the caret is.
    journey.wait_for(lambda: any("longer than" in t for t in app.status_texts()),
                     "the status bar to say how long lines are shown", describe=lambda: repr(app.status_texts()))
    journey.wait_for(lambda: "Line: 1, Col: 5, Character: 5" in app.status_texts(),
                     "the caret's place after the blanks", describe=lambda: repr(app.status_texts()))

    # End goes to the line's end, megabytes on, and shows it; a key typed there is drawn too.
    ex, _, ew, _ = editor.extents()
    row = (ex, y0, ew, height)
    start_of_line = row_pixels(s, row, "start-of-line")
    s.key("End")
    journey.wait_for(lambda: changed_columns(start_of_line, row_pixels(s, row, "end")) > 10,
                     f"the line's end drawn within {KEY_LIMIT} s", timeout=KEY_LIMIT, interval=0.05)
    journey.journey_pause(0.5)
    # Keys typed there are drawn too, each before the next is pressed.
    for key in range(1, 4):
        end_of_line = row_pixels(s, row, f"end-settled-{key}")
        s.type("Z", delay_ms=0)
        sent = time.monotonic()
        journey.wait_for(lambda: changed_columns(end_of_line, row_pixels(s, row, f"typed-at-end-{key}")) > 3,
                         f"key {key} at the end drawn within {KEY_LIMIT} s", timeout=KEY_LIMIT, interval=0.05)
        print(f"{megabytes} MB line: key {key} at its end drawn {time.monotonic() - sent:.2f} s after it", flush=True)
        journey.journey_pause(0.3)
    end = 5 + size - 1 + 3  # the blanks, the line without its end, the keys
    journey.wait_for(lambda: f"Line: 1, Col: {end}, Character: {end}" in app.status_texts(),
                     "the caret's place at the line's end", describe=lambda: repr(app.status_texts()))

    # Saved, the file holds every key and every byte it had.
    s.key("ctrl+s")
    journey.wait_for(lambda: os.path.getsize(path) == size + 8, "the file saved with the eight keys",
                     timeout=30, describe=lambda: f"{os.path.getsize(path)} bytes, {size} before")
    with open(path) as f:
        text = f.read()
    expect(text.startswith("     " + PREFIX), f"the blanks before the class: {text[:40]!r}")
    expect_equal(text[-8:], '"; }ZZZ\n', "the end of the line")
    expect_equal(text.count("x"), megabytes * 1024 * 1024, "the string's characters")
    app.main_window(timeout=LOAD_LIMIT)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
