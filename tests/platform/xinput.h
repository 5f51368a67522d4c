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

// Types lower-case letters, and Return for "\r", Space and Escape for " " and
// "\x1b", through the X server, as a keyboard would.
inline void typeThroughX(const char *letters)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    for (const char *c = letters; *c; ++c) {
        const KeySym symbol = *c == '\r' ? XK_Return
            : *c == ' '                  ? XK_space
            : *c == '\x1b'               ? XK_Escape
                                         : KeySym(XK_a + (*c - 'a'));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XFlush(display);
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
