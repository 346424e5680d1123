#pragma once

#include <X11/Xlib.h>

namespace talvor {

namespace testsupport {

// While alive, X errors on the display are dropped. A walk over other clients' windows meets windows
// that vanish between the query and the next request (a splash, a tip); the default handlers, Xlib's
// and the toolkit's, end the process on such a BadWindow.
class X11ErrorsIgnored {
public:
    explicit X11ErrorsIgnored(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(&ignore);
    }
    ~X11ErrorsIgnored() {
        // Errors of the requests made meanwhile arrive before the handler goes back.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    X11ErrorsIgnored(const X11ErrorsIgnored&) = delete;
    X11ErrorsIgnored& operator=(const X11ErrorsIgnored&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }

    Display* display_;
    XErrorHandler previous_ = nullptr;
};

} // namespace testsupport

} // namespace talvor
