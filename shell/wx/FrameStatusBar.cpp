#include "shell/wx/FrameStatusBar.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/wx/AccessibleParts.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace talvor {

FrameStatusBar::FrameStatusBar(wxFrame& frame) : frame_(frame) {}

FrameStatusBar::~FrameStatusBar() {
    if (filtering_)
        wxEvtHandler::RemoveFilter(this);
}

int FrameStatusBar::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (colouredText_.empty() ||
        (type != wxEVT_KEY_DOWN && type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN))
        return Event_Skip;
    const wxString shown = colouredText_;
    colouredText_.clear();
    wxStatusBar* bar = frame_.GetStatusBar();
    if (bar != nullptr && !frame_.IsBeingDeleted() && pending_.count(kMessageField) == 0 &&
        bar->GetStatusText(kMessageField) == shown)
        showMessage("Ready");
    return Event_Skip;
}

void FrameStatusBar::create() {
    // Installed for the frame's life: taking a filter out of the toolkit's list while others were
    // added after it loses those others (the accessibility events among them).
    wxEvtHandler::AddFilter(this);
    filtering_ = true;
    wxStatusBar* bar = frame_.CreateStatusBar(kStatusFieldCount);
    // A reader names a field that shows nothing by what it would show.
    AccessibleParts::nameBlankFields(*bar, {"Message", "Connection", "No progress", "Folding level", "Style",
                                            "Position", "Insert", "Caps Lock off", "Num Lock off",
                                            "Scroll Lock off"});
    const auto width = [bar](const std::string& sample) {
        return bar->GetTextExtent(wxString::FromUTF8(sample)).x + 16;
    };
    // Each field is as wide as its longest text; on a narrow bar the connection field gives room down
    // to its idle text and the progress field down to half, so the message field stays readable.
    const int connection = width(loadResourceString(resources::IDS_CONNECTED_TO_255_255_255));
    const int progress = width(loadResourceString(resources::IDS_PROGRESS_BAR));
    fields_ = {{connection, std::min(connection, width(loadResourceString(resources::IDS_CONNECTED_TO)))},
               {progress, progress / 2}};
    for (const std::string& sample :
         {loadResourceString(resources::IDS_INDICATOR_FOLD_LEVEL),
          loadResourceString(resources::IDS_INDICATOR_STYLE),
          loadResourceString(resources::IDS_INDICATOR_POSITION), std::string("OVR"), std::string("CAP"),
          std::string("NUM"), std::string("SCRL")}) {
        fields_.push_back({width(sample), width(sample)});
    }
    fitFields();
    bar->SetStatusText("Ready", kMessageField);
    bar->SetStatusText(wxString::FromUTF8(loadResourceString(resources::IDS_CONNECTED_TO)), kConnectionField);
    gauge_ = new wxGauge(bar, wxID_ANY, 100);
    gauge_->Hide();
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        fitFields();
        placeGauge();
        event.Skip();
    });
    placeGauge();
}

void FrameStatusBar::fitFields() {
    wxStatusBar* bar = frame_.GetStatusBar();
    const int barWidth = bar->GetClientSize().x;
    const std::vector<int> fixed = StatusFieldWidths::fit(fields_, barWidth, barWidth / 4);
    std::vector<int> widths{-1};
    widths.insert(widths.end(), fixed.begin(), fixed.end());
    bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}

void FrameStatusBar::placeGauge() {
    wxRect rect;
    // While the window is first laid out the bar can be narrower than its fields: GTK refuses the
    // negative size such a field has.
    if (gauge_ != nullptr && frame_.GetStatusBar()->GetFieldRect(kProgressField, rect) && rect.width > 0 &&
        rect.height > 0) {
        gauge_->SetSize(rect);
    }
}

void FrameStatusBar::setText(EditorStatusPane pane, const std::string& value) {
    int field = kPositionField;
    switch (pane) {
    case EditorStatusPane::Position:
        field = kPositionField;
        break;
    case EditorStatusPane::Style:
        field = kStyleField;
        break;
    case EditorStatusPane::FoldLevel:
        field = kFoldLevelField;
        break;
    case EditorStatusPane::Overtype:
        field = kOverwriteField;
        break;
    case EditorStatusPane::Message:
        field = kMessageField;
        break;
    }
    // The views report from the editing control's update notice, which can come while a window
    // paints; the bar repaints at once on each change (GTK), and a repaint inside a paint crashes in
    // cairo. So the texts are shown after the event, the last one of each field only.
    pending_[field] =
        pane == EditorStatusPane::Message && value.empty() ? wxString("Ready") : wxString::FromUTF8(value);
    if (!flushQueued_) {
        flushQueued_ = true;
        frame_.CallAfter([this] { flush(); });
    }
}

void FrameStatusBar::flush() {
    flushQueued_ = false;
    wxStatusBar* bar = frame_.GetStatusBar();
    std::map<int, wxString> pending;
    pending.swap(pending_);
    if (bar == nullptr || frame_.IsBeingDeleted())
        return;
    for (const auto& [field, shown] : pending)
        if (bar->GetStatusText(field) != shown)
            bar->SetStatusText(shown, field);
}

void FrameStatusBar::showMessage(const wxString& shown) {
    if (pending_.count(kMessageField) != 0) {
        pending_[kMessageField] = shown;
        return;
    }
    wxStatusBar* bar = frame_.GetStatusBar();
    if (bar != nullptr && bar->GetStatusText(kMessageField) != shown)
        bar->SetStatusText(shown, kMessageField);
}

void FrameStatusBar::startProgress(const std::string& value, int range) {
    showMessage(wxString::FromUTF8(jobs_.started(JobStatus::Job::Colouring, value)));
    gauge_->SetRange(std::max(range, 1));
    gauge_->SetValue(0);
    placeGauge();
    gauge_->Show();
}

void FrameStatusBar::stepProgress(int position) {
    gauge_->SetValue(std::clamp(position, 0, gauge_->GetRange()));
}

void FrameStatusBar::endProgress(const std::string& finalText) {
    gauge_->Hide();
    const std::string shown = jobs_.ended(JobStatus::Job::Colouring, finalText);
    showMessage(shown.empty() ? wxString("Ready") : wxString::FromUTF8(shown));
    // Only the colouring's own word gives way to "Ready" at the next key; a notice (long lines, a file
    // too large to parse) stays until something else is said.
    if (!shown.empty() && shown == finalText &&
        finalText == loadResourceString(resources::IDS_INITIALIZING_STYLE_COMPLETED))
        colouredText_ = wxString::FromUTF8(shown);
}

void FrameStatusBar::jobStarted(JobStatus::Job job, const std::string& text) {
    showMessage(wxString::FromUTF8(jobs_.started(job, text)));
}

void FrameStatusBar::jobEnded(JobStatus::Job job, const std::string& finalText) {
    const std::string shown = jobs_.ended(job, finalText);
    showMessage(shown.empty() ? wxString("Ready") : wxString::FromUTF8(shown));
}

void FrameStatusBar::showProgress(long long done, long long total, int messageId) {
    const std::optional<ProgressTenths::Step> step = tenths_.update(done, total, messageId);
    if (!step || gauge_ == nullptr)
        return;
    if (step->createBar) {
        gauge_->SetRange(10);
        gauge_->Show();
    }
    gauge_->SetValue(step->position);
    if (step->removeBar)
        gauge_->Hide();
    if (step->messageId >= 0)
        frame_.GetStatusBar()->SetStatusText(
            wxString::FromUTF8(loadResourceString(static_cast<unsigned>(step->messageId))), kMessageField);
}

} // namespace talvor
