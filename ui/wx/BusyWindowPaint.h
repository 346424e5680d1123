#pragma once

class wxWindow;

// A progress window shown while this thread is busy with the work it reports: GTK draws only from
// its event loop, so a window shown or changed there stays blank until the work ends. These run the
// toolkit's drawing events for it, and none of the user's (no key or click is handled meanwhile).
// UI thread only.
namespace talvor {

class BusyWindowPaint {
public:
    // Shows the window and waits, up to a bounded time, until it has been drawn once.
    static void show(wxWindow& window);
    // Draws what changed in the program's windows now (a bar moved, a text set).
    static void update();
};

} // namespace talvor
