#pragma once

#include <wx/bitmap.h>

class wxEvent;
class wxSplashScreen;

// The product picture shown while the program starts: on top, centred, closed by its timer or by
// the user's first key or button press anywhere in the program (which still does its work).
namespace talvor {

class CSplashDlg {
public:
    static constexpr int kDefaultPeriodMs = 2000;

    // Shows the splash unless one is up; it closes itself after periodMs, once the program has read
    // the input waiting then.
    static void showSplashScreen(int periodMs = kDefaultPeriodMs);
    // Closes it at once; why goes to the log.
    static void hideSplashScreen(const char* why = "closed by the program");
    static bool isShown();
    // Every event of the program passes here first (the application's filter): a key or button
    // press closes the splash. Answers whether it closed it; the event goes on either way.
    static bool preTranslateAppMessage(const wxEvent& event);
    // A press on the menu bar while the splash is up closes it and opens no menu behind it: answers
    // whether the press ends there.
    static bool takeMenuBarPress();

    // Our own picture: the product name on a band of colour, 560 by 400.
    static wxBitmap picture();

private:
    static wxSplashScreen* splash_;
};

} // namespace talvor
