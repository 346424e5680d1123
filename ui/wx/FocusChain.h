#pragma once

class wxTopLevelWindow;

// The toolkit moves Tab on from the widget that its containers say holds the focus, each naming its
// child on the way down. A window hidden and shown again can come back with its focus widget kept but
// those ties gone, and Tab then starts as if entering the window afresh: Shift+Tab from the first
// field went round to the last button, past the page tabs. Kept tied, the window's containers lead to
// its focus widget again before each Tab. UI thread only.
namespace talvor {

class FocusChain {
public:
    // Once per window: lives as long as the window.
    static void keepTied(wxTopLevelWindow& window);
};

} // namespace talvor
