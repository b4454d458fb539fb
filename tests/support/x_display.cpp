/*
 * Finds windows by title over one Xlib connection, reads their pixels into a Picture, and resizes,
 * covers or asks them to close. The Window from find_window is what the other methods take. Xlib
 * buffers requests, so the methods that change something end in XSync, which returns once the
 * server has handled them; the window's own client may react later. Two free functions run xdotool
 * and look for a display number that nobody serves.
 */
#include "tests/support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <thread>

namespace ravik_test {

namespace {

// WM_NAME as it is stored: STRING, or UTF8_STRING when the program runs in
// a UTF-8 locale (which XFetchName would not return).
bool has_title(Display* display, Window window, const std::string& title)
{
    XTextProperty name{};
    if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) {
        return false;
    }
    // nitems counts units of format bits, so only with 8 is it a length in bytes.
    const bool same = name.format == 8 && std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return same;
}

// Searches depth first, since a window manager may have put the window inside a frame of its own.
// A window that vanishes during the walk yields 0 and the search goes on with its siblings.
Window mapped_window_titled(Display* display, Window parent, const std::string& title)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            has_title(display, children[i], title)) {
            found = children[i];
        } else {
            found = mapped_window_titled(display, children[i], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// One channel of an X pixel, its bits at the top of a byte.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // Counting the trailing zeros of 0 is undefined, so an empty mask is answered first.
    if (mask == 0) {
        return 0;
    }
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    // With a green mask of 0x07E0, shift is 5 and bits is 6: full green is 63, moved up by 2 to
    // 252. A mask may have at most 8 bits.
    return static_cast<std::uint32_t>((pixel & mask) >> shift) << (8 - bits);
}

// An X error (a window gone between two requests) is no test failure.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display)
{
    // The handler holds for the whole process. Xlib's default one would end the test program on
    // the first error; with this one the failed call just returns 0 or null to its caller.
    XSetErrorHandler(ignore_error);
    // Null when no server answers. The other methods pass display_ on unchecked, so connected()
    // has to be true before they are called.
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

Window XClient::find_window(const std::string& title, std::chrono::milliseconds patience)
{
    const auto give_up = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (Window w = mapped_window_titled(display_, DefaultRootWindow(display_), title); w != 0) {
            return w;
        }
        // Tested after the look, so even a patience of 0 gets one search.
        if (std::chrono::steady_clock::now() > give_up) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Picture XClient::grab(Window window)
{
    XSync(display_, False);
    XWindowAttributes attributes{};
    Picture picture;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return picture;
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    // Sizes are set only once the image is there: on failure the caller gets a Picture of 0 x 0
    // with no pixels.
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)] = channel(pixel, image->red_mask) << 16 |
                                                       channel(pixel, image->green_mask) << 8 |
                                                       channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return picture;
}

void XClient::resize(Window window, int width, int height)
{
    // At the screen's corner: X reads back only a window wholly on screen.
    XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

Picture XClient::cover_and_uncover(Window window)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return {};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // The cover is a child of the root window, so it needs the window's origin in root
    // coordinates; attributes.x and y are relative to the parent, which may be a frame.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    // Override-redirect: on top at once, with no window manager to ask.
    XSetWindowAttributes cover{};
    cover.override_redirect = True;
    cover.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    const Window over =
        XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &cover);
    // No other client is served until the picture is taken: the window
    // cannot have drawn again by then.
    XGrabServer(display_);
    XMapRaised(display_, over);
    XClearWindow(display_, over);
    // Makes sure that the server has really drawn the cover before it is taken away.
    XSync(display_, False);
    XDestroyWindow(display_, over);
    XSync(display_, False);
    // grab uses this same connection, which the server still serves during the grab.
    Picture uncovered = grab(window);
    XUngrabServer(display_);
    // Sends the ungrab out at once; left in Xlib's buffer, it would keep the other clients
    // waiting.
    XSync(display_, False);
    return uncovered;
}

void XClient::ask_to_close(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the message to the client that created the window. It is a
    // request, so the window may still be there when this returns.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

bool xdotool(const std::string& display, const std::vector<std::string>& arguments)
{
    if (!installed("xdotool")) {
        return false;
    }
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The arguments go as separate words with no shell between, so spaces and quotes in them need
    // no escaping.
    const Outcome o = run({.words = words, .set = {{"DISPLAY", display}}});
    return o.exited && o.status == 0;
}

std::string display_without_server()
{
    constexpr int FIRST_NUMBER = 900;
    for (int number = FIRST_NUMBER;; ++number) {
        const std::string display = ":" + std::to_string(number);
        // The XClient is a temporary, so a connection that succeeds is closed again before the
        // next number is tried: if :900 answers, :901 is next.
        if (!XClient(display).connected()) {
            return display;
        }
    }
}

}  // namespace ravik_test
