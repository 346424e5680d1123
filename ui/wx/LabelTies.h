#pragma once

class wxWindow;

// Ties each text label of a window to the field it names, as a person reads the window: the field
// right of it on its row, else the one just below it. The toolkit ties a label to whatever control
// was made after it, so a label made before its neighbour's names the wrong field for assistive
// tools. A label beside no field names none. UI thread only.
namespace talvor {

class LabelTies {
public:
    // The labels of the window and of every window inside it.
    static void tie(wxWindow& window);
};

} // namespace talvor
