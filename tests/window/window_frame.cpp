// Test helper for the window under a window manager.
//   window_frame wm                  waits until a window manager runs on the display
//   window_frame size TITLE W H      waits until the mapped window with this title
//                                    stands in a frame of W x H pixels, borders
//                                    included, and stays so; prints the size seen
// Exit code 0 when the wait ends as asked; 1 when the frame never measured
// W x H; 3 when there was no window manager or no such window.
#include "tests/window/x11_windows.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr int PollMicroseconds = 100000;
// Up to two minutes: a sanitizer build starts slowly.
constexpr int Polls = 1200;

bool WindowManagerRuns(Display* display) {
    return !Property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

struct Size {
    int width = 0;
    int height = 0;
};

// The outer size of the window's frame: its ancestor just below the root
// window, with that one's border. Without a window manager, the window itself.
Size FrameSize(Display* display, Window window) {
    const Window rootWindow = DefaultRootWindow(display);
    Window frame = window;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, frame, &root, &parent, &children, &count)) return {};
        if (children) XFree(children);
        if (parent == rootWindow || parent == None) break;
        frame = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, frame, &attributes)) return {};
    return {attributes.width + 2 * attributes.border_width, attributes.height + 2 * attributes.border_width};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!(mode == "wm" && argc == 2) && !(mode == "size" && argc == 5)) {
        std::fprintf(stderr, "usage: window_frame wm | window_frame size TITLE WIDTH HEIGHT\n");
        return 2;
    }
    Display* display = OpenDisplay("window_frame");
    if (!display) return 2;
    int result = 3;
    if (mode == "wm") {
        for (int i = 0; i < Polls && result != 0; ++i) {
            if (WindowManagerRuns(display)) result = 0;
            else usleep(PollMicroseconds);
        }
        if (result != 0) std::fprintf(stderr, "window_frame: no window manager runs\n");
    } else {
        const std::string title = argv[2];
        const Size wanted{std::atoi(argv[3]), std::atoi(argv[4])};
        Window window = None;
        Size seen;
        // The size must hold for a second after it is first seen.
        int steady = 0;
        for (int i = 0; i < Polls && steady < 10; ++i) {
            if (window == None) window = Find(display, DefaultRootWindow(display), title);
            if (window != None) {
                seen = FrameSize(display, window);
                const bool match = seen.width == wanted.width && seen.height == wanted.height;
                steady = match ? steady + 1 : 0;
            }
            usleep(PollMicroseconds);
        }
        if (window == None) {
            std::fprintf(stderr, "window_frame: no window titled \"%s\"\n", title.c_str());
        } else {
            std::printf("frame %dx%d\n", seen.width, seen.height);
            result = steady >= 10 ? 0 : 1;
        }
    }
    XCloseDisplay(display);
    return result;
}
