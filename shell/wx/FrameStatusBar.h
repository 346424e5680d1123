#pragma once

#include "editors/EditorShell.h"
#include "shell/JobStatus.h"
#include "shell/ProgressTenths.h"
#include "shell/StatusFieldWidths.h"

#include <wx/eventfilter.h>
#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

class wxFrame;
class wxGauge;

// The main frame's status bar: its ten fields sized to their texts, the gauge that lies over the
// progress field, the editors' texts, shown after the event that set them, and the long jobs' texts
// (JobStatus: a running job's text is never left under a finished one's).
namespace talvor {

class FrameStatusBar : public wxEventFilter {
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
    ~FrameStatusBar() override;
    FrameStatusBar(const FrameStatusBar&) = delete;
    FrameStatusBar& operator=(const FrameStatusBar&) = delete;

    // Makes the frame's bar with its fields and the hidden gauge.
    void create();
    // An editor's text for its field, shown after the current event (see the definition).
    void setText(EditorStatusPane pane, const std::string& text);
    // Shows the texts waiting, the last of each field.
    void flush();
    // The colouring's progress: its text and the gauge; at the end its final text (empty: the idle
    // text), or the text of a job still running. The final text stays until the user's next key or
    // click: each file opened colours, and its "Completed" must not stand for the whole session.
    void startProgress(const std::string& text, int range);
    void stepProgress(int position);
    void endProgress(const std::string& finalText);
    // A long job (a tool in an output pane, a search) started or reports anew, and ended.
    void jobStarted(JobStatus::Job job, const std::string& text);
    void jobEnded(JobStatus::Job job, const std::string& finalText);
    // A long load's progress in tenths on the gauge, with the texts of the message ids (none when
    // negative) in the message field.
    void showProgress(long long done, long long total, int messageId);
    wxGauge* gauge() const { return gauge_; }
    // Sees every event while the colouring's final text shows, for the user's next key or click.
    int FilterEvent(wxEvent& event) override;

private:
    // The fixed fields' widths at the bar's width, the message field keeping a quarter of the bar.
    void fitFields();
    void placeGauge();
    // Sets the message field now, or in place of a text still waiting, so the last one set shows.
    void showMessage(const wxString& text);

    wxFrame& frame_;
    wxGauge* gauge_ = nullptr;
    std::vector<StatusFieldWidths::Field> fields_;
    // Texts waiting to be shown after the current event.
    std::map<int, wxString> pending_;
    bool flushQueued_ = false;
    JobStatus jobs_;
    ProgressTenths tenths_;
    // The colouring's final text, while the message field shows it: the user's next key or click
    // gives the field back to the idle text.
    wxString colouredText_;
    bool filtering_ = false;
};

} // namespace talvor
