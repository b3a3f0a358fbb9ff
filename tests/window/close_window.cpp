// Test helper: waits until a top-level window with the given title is mapped
// on the X display, then sends it WM_DELETE_WINDOW, the request a window
// manager sends when the user clicks the window's close box.
#include "tests/window/x11_windows.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window TITLE\n");
        return 2;
    }
    Display* display = OpenDisplay("close_window");
    if (!display) return 2;
    // Wait up to two minutes for the window (a sanitizer build starts slowly).
    Window window = None;
    for (int attempt = 0; attempt < 1200 && window == None; ++attempt) {
        window = Find(display, DefaultRootWindow(display), argv[1]);
        if (window == None) {
            usleep(100000);
        }
    }
    if (window == None) {
        std::fprintf(stderr, "close_window: no window titled \"%s\"\n", argv[1]);
        XCloseDisplay(display);
        return 3;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
