#!/usr/bin/python3
# Reads the running game the way a screen reader does, off the accessibility
# bus. Debian's python3 (pyatspi comes from Debian, not from pip).
#   atspi.py controls                 the sliders by their captions, with
#                                     descriptions; each counter tied to its caption
#   atspi.py counters SCORE BEST MISS the value each counter caption is tied to
#   atspi.py focused                  the play field holds the focus
#   atspi.py menus WIDTH HEIGHT WINDOW_WIDTH
#                                     the menu bar's corner and every menu title
#                                     lie on a screen of that size (the window's
#                                     width in screen pixels gives AT-SPI's unit)
#   atspi.py names FILE               appends each new name of the play field to
#                                     FILE, one a line; "ready" on stdout once listening
import sys
import time

import pyatspi

SLIDERS = ["Speed", "Blink value", "Timer value", "CPU value"]
COUNTERS = ["Score", "Best Score", "Miss"]
FIELD_DESCRIPTION = "落ちてくる文字"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def game():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Kestrava":
                return app
        time.sleep(0.1)
    fail("the game is not on the accessibility bus")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def targets(node, relation):
    found = []
    for rel in node.getRelationSet():
        if rel.getRelationType() == relation:
            found += [rel.getTarget(i) for i in range(rel.getNTargets())]
    return found


def labels(app):
    return [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_LABEL]


def caption(app, text):
    found = [n for n in labels(app) if n.name == text]
    if len(found) != 1:
        fail("%d labels read %r, not one" % (len(found), text))
    return found[0]


def tied_value(app, text):
    """The one label the caption `text` labels, checked from both ends."""
    label = caption(app, text)
    values = targets(label, pyatspi.RELATION_LABEL_FOR)
    if len(values) != 1 or values[0].getRole() != pyatspi.ROLE_LABEL:
        fail("caption %r labels %r, not one value label" % (text, [v.name for v in values]))
    back = [n.name for n in targets(values[0], pyatspi.RELATION_LABELLED_BY)]
    if back != [text]:
        fail("the value of %r says it is labelled by %r" % (text, back))
    return values[0]


def check_controls():
    app = game()
    # The game names its controls right after its first frame: a screen
    # reader that comes sooner hears of each name as it is given.
    for _ in range(100):
        sliders = [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_SCROLL_BAR]
        names = [s.name for s in sliders]
        if names == SLIDERS:
            break
        time.sleep(0.1)
    if names != SLIDERS:
        fail("the sliders are named %r" % names)
    descriptions = [s.description for s in sliders]
    if any(not d for d in descriptions) or len(set(descriptions)) != len(descriptions):
        fail("the sliders' descriptions are not four different texts: %r" % descriptions)
    for slider in sliders:
        by = [n.name for n in targets(slider, pyatspi.RELATION_LABELLED_BY)]
        if by != [slider.name]:
            fail("slider %r is labelled by %r" % (slider.name, by))
    for text in COUNTERS:
        tied_value(app, text)
    play_field(app)
    for slider, description in zip(sliders, descriptions):
        print("%s: %s" % (slider.name, description))
    print("counters tied to %s" % ", ".join(COUNTERS))


def play_field(app):
    fields = [n for n in descendants(app) if n.description == FIELD_DESCRIPTION]
    if len(fields) != 1:
        fail("%d play fields on the bus" % len(fields))
    return fields[0]


def check_focused():
    field = play_field(game())
    if not field.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the play field does not hold the focus")
    print("the play field, named %r, holds the focus" % field.name)


def check_menus(width, height, window_width):
    app = game()
    frames = [n for n in app if n is not None and n.getRole() == pyatspi.ROLE_FRAME]
    bars = [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_MENU_BAR]
    if len(frames) != 1 or len(bars) != 1:
        fail("%d frames and %d menu bars" % (len(frames), len(bars)))
    # Qt may give extents in its scaled pixels rather than the screen's.
    unit = window_width / frames[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width

    def on_screen(node, whole):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y, w, h = (round(v * unit) for v in (box.x, box.y, box.width, box.height))
        inside = 0 <= x < width and 0 <= y < height
        if whole:
            inside = inside and x + w <= width and y + h <= height
        if not inside:
            fail("%r at %d,%d size %dx%d is not on the %dx%d screen"
                 % (node.name, x, y, w, h, width, height))
        return "%s %d,%d %dx%d" % (node.name or node.getRoleName(), x, y, w, h)

    print(on_screen(bars[0], whole=False))
    titles = [t for t in bars[0] if t is not None]
    if len(titles) != 5:
        fail("the menu bar holds %d titles" % len(titles))
    for title in titles:
        print(on_screen(title, whole=True))


def check_counters(expected):
    app = game()
    for text, want in zip(COUNTERS, expected):
        have = tied_value(app, text).name
        if have != want:
            fail("%s reads %r, not %r" % (text, have, want))
        print("%s: %s" % (text, have))


def listen_names(path):
    game()
    out = open(path, "a", encoding="utf-8")

    def changed(event):
        if event.source is None or event.source.description != FIELD_DESCRIPTION:
            return
        out.write(event.source.name + "\n")
        out.flush()

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "controls":
        check_controls()
    elif command == "counters" and len(sys.argv) == 5:
        check_counters(sys.argv[2:])
    elif command == "menus" and len(sys.argv) == 5:
        check_menus(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    elif command == "focused":
        check_focused()
    elif command == "names" and len(sys.argv) == 3:
        listen_names(sys.argv[2])
    else:
        fail("usage: atspi.py controls | counters SCORE BEST MISS | focused | menus W H WINDOW_W | names FILE")
