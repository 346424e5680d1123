#pragma once

class wxWindow;

// Scroll bars that stay (no overlay indicators that fade) on a control that scrolls inside its own
// native scrolled window, such as a multi-line text box. A text view whose pending scroll lands while
// its scrolled window is being torn down starts a fade of indicators the toolkit already destroyed;
// a control about to go is switched to fixed bars first. UI thread only.
namespace talvor {

class FixedScrollbars {
public:
    static void apply(wxWindow& control);
};

} // namespace talvor
