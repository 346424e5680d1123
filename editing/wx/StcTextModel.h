#pragma once

#include "editing/TextModel.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace talvor {

// The text model over an editing control, so that the algorithms tested on the in-memory model run
// on the control's document. Reports the control's insertions and deletions to its listeners.
// Lives no longer than the control; UI thread only.
class StcTextModel : public TextModel {
public:
    // With `listen` the model hears the control's changes by itself; without, its owner hands each
    // change notice to modified() (to hear it before any other handler does).
    explicit StcTextModel(wxStyledTextCtrl& control, bool listen = true);
    ~StcTextModel() override;
    StcTextModel(const StcTextModel&) = delete;
    StcTextModel& operator=(const StcTextModel&) = delete;

    wxStyledTextCtrl& control() const { return control_; }

    int length() const override;
    std::string_view characters() const override;
    std::string_view span(int start, int end) const override;
    // Copied in the two parts the control keeps, around its gap: the gap is not moved (for 13 MB,
    // a move of the text after the caret on top of the copy).
    std::shared_ptr<const std::string> snapshot() const override;

    int lineCount() const override;
    int lineFromPosition(int position) const override;
    int lineStart(int line) const override;
    int lineEnd(int line) const override;
    int tabWidth() const override;
    void setTabWidth(int width) override;

    int styleAt(int position) const override;
    void setStyles(int start, std::string_view styles) override;
    void fillStyle(int start, int length, int style) override;
    void markStyledTo(int position) override;
    int endStyled() const override;

    int foldLevel(int line) const override;
    // The control's own search: a top-level line has no parent, and finding that out walks every
    // line above it.
    int foldParent(int line) const override;
    void setFoldLevel(int line, int level) override;
    int lineState(int line) const override;
    void setLineState(int line, int state) override;

    // Every byte is inserted, NUL bytes included; the control's target is left on the new text.
    void insertText(int position, std::string_view text) override;
    void deleteRange(int position, int length) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;
    bool canUndo() const override;
    bool canRedo() const override;
    void undo() override;
    void redo() override;

    void modified(const wxStyledTextEvent& event);

private:
    void onModified(wxStyledTextEvent& event);

    wxStyledTextCtrl& control_;
    bool listening_;
};

} // namespace talvor
