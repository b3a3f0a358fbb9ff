// Test helpers over Xlib: a window's properties and title, and the search for
// a mapped window by its title.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

// The display of the environment; null, after saying so, when it cannot be opened.
inline Display* OpenDisplay(const char* program) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) std::fprintf(stderr, "%s: cannot open the display\n", program);
    return display;
}

// The bytes of a window's property of the given type; empty when it has none.
inline std::string Property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands over an item of 32 bits in a long.
        const unsigned long unit = format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8);
        bytes.assign(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
    }
    return bytes;
}

inline std::string Title(Display* display, Window window) {
    std::string title = Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The first mapped window below `parent` with this title, or None.
inline Window Find(Display* display, Window parent, const std::string& title) {
    Window root = None;
    Window up = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return None;
    }
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            Title(display, children[i]) == title) {
            found = children[i];
        } else {
            found = Find(display, children[i], title);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}
