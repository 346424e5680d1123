#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <wx/treectrl.h>

#include <string>
#include <vector>

class wxFrame;
class wxStyledTextCtrl;
class wxWindow;

namespace talvor {

// What the GUI tests share: running the event loop until the windows have settled, keys and typed
// characters, and screenshots of a window read by the pixels of colours a test chose.
namespace guitest {

// Handles pending events, idle work and repaints until none is left (bounded).
void settle();
// The paints of the window over `kRestMs` after one refresh, its caret kept still: an editor at
// rest paints once or twice, one whose paint asks for the next keeps painting.
constexpr int kRestMs = 1200;
int paintsAtRest(wxStyledTextCtrl& editor);

// A frame at the screen's top left whose bar holds File > Exit, shown and settled, as the program's
// window is when it starts; each menu opened on it counts in `opened`.
wxFrame* frameWithFileMenu(const char* title, int& opened);
// The window's client area as shown on the screen (after `settle`).
wxImage capture(wxWindow& window);
// Keeps the image as `name`.png in the build folder, for a person to look at.
std::string keepScreenshot(const wxImage& image, const std::string& name);
// Pixels of `colour` (each channel within `tolerance`) inside `area` of the image.
int countPixels(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance = 8);
// The bounding box of those pixels (empty when there are none).
wxRect boundsOf(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance = 8);
// A key going down in the window, as the keyboard sends it, with Shift and Ctrl as `modifiers` say.
void pressKey(wxWindow& window, int key, int modifiers = wxMOD_NONE);
// Tab (Shift+Tab with `back`) pressed and let go on the window's top-level window as the keyboard
// delivers it: through the toolkit, which moves the focus along its chain.
void pressTab(wxWindow& window, bool back = false);
// The window whose widget the toolkit's focus is on in the window's top-level window (a page's
// control, a tab strip), or none.
wxWindow* toolkitFocus(wxWindow& window);
// A character typed into the window.
void typeChar(wxWindow& window, int ch);
// The texts of the item's children in order; without an item, those of the root's.
std::vector<std::string> childTexts(const wxTreeCtrl& tree, wxTreeItemId parent = wxTreeItemId());

} // namespace guitest

} // namespace talvor
