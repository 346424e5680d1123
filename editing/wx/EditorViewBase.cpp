#include "editing/wx/EditorViewBase.h"

#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"

#include <wx/sizer.h>

namespace talvor {

namespace {

// Routes a notification of the control to a handler of the view. The view hears it as it rises from
// the control, after the control's own handlers (its folding, its text model) have acted on it;
// notifications of other controls pass on.
template <typename View, typename Event>
void route(EditorControl& control, const wxEventTypeTag<Event>& type, View* view,
           void (View::*handler)(Event&)) {
    view->Bind(type, [&control, view, handler](Event& event) {
        if (event.GetEventObject() != &control) {
            event.Skip();
            return;
        }
        (view->*handler)(event);
    });
}

} // namespace

EditorViewBase::EditorViewBase(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    control_ = new EditorControl(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(control_, 1, wxEXPAND);
    SetSizer(sizer);

    EditorControl& c = *control_;
    route(c, wxEVT_STC_CHARADDED, this, &EditorViewBase::onCharAdded);
    route(c, wxEVT_STC_SAVEPOINTREACHED, this, &EditorViewBase::onSavePointReached);
    route(c, wxEVT_STC_SAVEPOINTLEFT, this, &EditorViewBase::onSavePointLeft);
    route(c, wxEVT_STC_ROMODIFYATTEMPT, this, &EditorViewBase::onModifyAttemptReadOnly);
    route(c, wxEVT_STC_DOUBLECLICK, this, &EditorViewBase::onDoubleClick);
    route(c, wxEVT_STC_UPDATEUI, this, &EditorViewBase::onUpdateUI);
    route(c, wxEVT_STC_MACRORECORD, this, &EditorViewBase::onMacroRecord);
    route(c, wxEVT_STC_MARGINCLICK, this, &EditorViewBase::onMarginClick);
    route(c, wxEVT_STC_NEEDSHOWN, this, &EditorViewBase::onNeedShown);
    route(c, wxEVT_STC_PAINTED, this, &EditorViewBase::onPainted);
    route(c, wxEVT_STC_USERLISTSELECTION, this, &EditorViewBase::onUserListSelection);
    route(c, wxEVT_STC_DWELLSTART, this, &EditorViewBase::onDwellStart);
    route(c, wxEVT_STC_DWELLEND, this, &EditorViewBase::onDwellEnd);
    route(c, wxEVT_STC_ZOOM, this, &EditorViewBase::onZoom);
    route(c, wxEVT_STC_HOTSPOT_CLICK, this, &EditorViewBase::onHotSpotClick);
    route(c, wxEVT_STC_HOTSPOT_DCLICK, this, &EditorViewBase::onHotSpotDoubleClick);
    route(c, wxEVT_STC_CALLTIP_CLICK, this, &EditorViewBase::onCallTipClick);
    // The control's own text model listens to modifications too: the view gets them after it.
    c.Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
        onModified(event);
        event.Skip();
    });
    c.Bind(EVT_EDITOR_COMPLETION_CHOSEN,
           [this](EditorControlEvent& event) { onAutoCompleteSelection(event); });
    c.Bind(EVT_EDITOR_FOLD_HOVER, [this](EditorControlEvent& event) { onFoldHover(event); });
    // Bound handlers run before the control's own table: the view hears of a press before the
    // control turns it into a margin click or a caret move.
    c.Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (!onMousePress(event))
            event.Skip();
    });
    c.Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (!onKeyDown(event))
            event.Skip();
    });
}

void EditorViewBase::setCompletionListSize(CompletionListSize* size) {
    control_->setCompletionListSize(size);
}

void EditorViewBase::onFoldHover(EditorControlEvent&) {
    // The control draws the hovered block's tree over the stock fold margin when it paints.
    Refresh();
    control_->Refresh(false);
    Update();
}

} // namespace talvor
