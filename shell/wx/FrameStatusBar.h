#pragma once

#include "editors/EditorShell.h"
#include "shell/StatusFieldWidths.h"

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

class wxFrame;
class wxGauge;

// The main frame's status bar: its ten fields sized to their texts, the gauge that lies over the
// progress field, and the editors' texts, shown after the event that set them.
namespace talvor {

class FrameStatusBar {
public:
    // The fields, in order.
    enum Field {
        kMessageField,
        kConnectionField, // 33211
        kProgressField,   // 33379: the gauge lies over it
        kFoldLevelField,  // 32969
        kStyleField,      // 32967
        kPositionField,   // 32965 "Line: 999, Col: 999, Character: 999"
        kOverwriteField,
        kCapsField,
        kNumField,
        kScrollField,
        kStatusFieldCount
    };

    explicit FrameStatusBar(wxFrame& frame);

    // Makes the frame's bar with its fields and the hidden gauge.
    void create();
    // An editor's text for its field, shown after the current event (see the definition).
    void setText(EditorStatusPane pane, const std::string& text);
    // Shows the texts waiting, the last of each field.
    void flush();
    void startProgress(const std::string& text, int range);
    void stepProgress(int position);
    void endProgress();
    wxGauge* gauge() const { return gauge_; }

private:
    // The fixed fields' widths at the bar's width, the message field keeping a quarter of the bar.
    void fitFields();
    void placeGauge();

    wxFrame& frame_;
    wxGauge* gauge_ = nullptr;
    std::vector<StatusFieldWidths::Field> fields_;
    // Texts waiting to be shown after the current event.
    std::map<int, wxString> pending_;
    bool flushQueued_ = false;
};

} // namespace talvor
