#pragma once

#include "editors/LongRunProgress.h"
#include "ui/wx/DlgGeneralProgress.h"

#include <wx/window.h>

// The progress window of a long run in a view: a DlgGeneralProgress over the view's window,
// "Occurrence Marker Progress Bar", made when the run has taken a while and destroyed at its end.
namespace talvor {

class GeneralProgressDisplay : public LongRunProgress::Display {
public:
    explicit GeneralProgressDisplay(wxWindow& owner) : owner_(owner) {}
    ~GeneralProgressDisplay() override { close(); }

    void open() override;
    void setPercent(int percent) override;
    void close() override;
    DlgGeneralProgress* dialog() const { return dialog_; }

private:
    wxWindow& owner_;
    DlgGeneralProgress* dialog_ = nullptr;
};

} // namespace talvor
