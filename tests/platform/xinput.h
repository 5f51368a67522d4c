#pragma once

// What a keyboard and a window manager do, done through the X server itself:
// the keys reach the program as typed keys do, not as events Qt makes up.

#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

// Gives a window the X keyboard focus; without a window manager nobody else does.
inline void focusThroughX(WId window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XSetInputFocus(display, Window(window), RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

// The key of a lower-case letter, or Return for "\r", Space and Escape for
// " " and "\x1b".
inline KeySym symbolOf(char c)
{
    return c == '\r' ? XK_Return : c == ' ' ? XK_space : c == '\x1b' ? XK_Escape : KeySym(XK_a + (c - 'a'));
}

// Types those keys through the X server, as a keyboard would.
inline void typeThroughX(const char *letters)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    for (const char *c = letters; *c; ++c) {
        const KeyCode code = XKeysymToKeycode(display, symbolOf(*c));
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

// Presses or releases one key through the X server, and waits until the
// server has taken it: what it sends the program is then on its way.
inline void keyThroughX(KeySym symbol, bool down)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

// Types a chord, a modifier held around one key (XK_Alt_L and XK_c: Alt+C).
inline void chordThroughX(KeySym modifier, KeySym key)
{
    keyThroughX(modifier, true);
    keyThroughX(key, true);
    keyThroughX(key, false);
    keyThroughX(modifier, false);
}

// Takes a window off the screen and puts it back, as a window manager may:
// the program hears once more that it has been mapped.
inline void remapThroughX(WId window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XUnmapWindow(display, Window(window));
    XMapWindow(display, Window(window));
    XSync(display, False);
    XCloseDisplay(display);
}

// Puts the pointer on a window, through the X server.
inline void pointerOnThroughX(WId window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XWarpPointer(display, None, Window(window), 0, 0, 0, 0, 10, 10);
    XSync(display, False);
    XCloseDisplay(display);
}

// Turns the wheel `clicks` times, towards the player, through the X server.
inline void turnWheelThroughX(int clicks)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const unsigned wheelDown = 5;
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, wheelDown, True, 0);
        XTestFakeButtonEvent(display, wheelDown, False, 0);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

// Asks a window to close as a window manager does when its close button is
// pressed: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind.
inline void requestCloseThroughX(WId window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XEvent message;
    std::memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = Window(window);
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, Window(window), False, NoEventMask, &message);
    XSync(display, False);
    XCloseDisplay(display);
}

// Xlib names its event types by macros, which would hide QEvent's.
#undef KeyPress
#undef KeyRelease
#undef Expose
#undef FocusIn
#undef FocusOut
