#pragma once

#include "editors/NavigationPort.h"
#include "panes/SymbolChangeTarget.h"
#include "panes/wx/PanClassView.h"
#include "panes/wx/PanTagView.h"
#include "project/workspace/DocumentHost.h"

#include <wx/simplebook.h>
#include <wx/timer.h>

#include <functional>

// The outline: the class view and the tag view in one place, one of them shown. In the main frame
// it follows the active editor (a Java file fills the class view, a page the tag view, anything
// else empties both) and jumps in the file shown; in the package pane it shows a package's classes.
namespace talvor {

class PanOutlines : public wxSimplebook, public SymbolChangeTarget {
public:
    enum Mode : int { kClassMode = 0, kTagMode = 1 };

    // documents: the open editors to follow and to jump in; null for the package pane's outline.
    PanOutlines(wxWindow* parent, DocumentHost* documents, bool inPackagePane, wxWindowID id = wxID_ANY);

    int mode() const { return mode_; }
    PanClassView& classView() { return *classView_; }
    PanTagView& tagView() { return *tagView_; }

    // Empties both views and shows the tag view; the mode stays.
    void clear();
    void showPackage(const antlr_improved::RefCount<PackageInfo>& package);
    // A source file left the project: the shown package's classes it declared go at once (the
    // package's own index lets go of them only when the file's model is freed). Answers how many
    // went, -1 when no package is shown.
    int sourceFileRemoved(const std::string& path);
    // A Java model fills the class view, a page's the tag view; anything else clears.
    void showSourceModel(SourceFileInfo* model, const std::string& path);
    // The model of the document's file item; none clears.
    void showDocument(DocumentHost::DocumentId document);
    DocumentHost::DocumentId shownDocument() const { return shown_; }
    // The document's model was parsed again from its editor's text: shown, it is shown anew.
    void pageReparsed(DocumentHost::DocumentId document);
    void selectItem(TreePort::Node item);
    // Opens the symbol's declaring file (or brings its editor forward) with its name selected, after
    // the place left went into the navigation history.
    void gotoDefinition(LSymbol& symbol);
    // Where jumps from the views record the place they leave (the frame's history); null: none.
    void setNavigation(NavigationPort* navigation) { navigation_ = navigation; }
    // The Switch commands of the class view's menu, carried out by the frame.
    void setSwitchPane(std::function<void(LSymbol& symbol, unsigned command)> switchPane);
    // The frame's pass that applies the pending symbol changes, run by the focus step.
    void setSymbolPass(std::function<void()> pass) { symbolPass_ = std::move(pass); }
    // The focus step: an edited shown document re-parsed, then the symbol-change pass.
    void focusStep();
    // The caret of the shown document moved (line and column from 0): the tag or declaration there
    // is selected; a place in no tag clears the tag view's selection.
    void followCaret(DocumentHost::DocumentId document, int line, int column);
    antlr_improved::RefCount<PackageInfo> getShownPackage() const;

    std::string shownSourcePath() const override { return shownPath_; }
    void symbolChanged(Change change, const Delta::SymbolRef& symbol) override;
    // The shown document, or package, is shown anew.
    void changesDropped() override;

private:
    void onIdle(wxIdleEvent& event);
    // The class view follows typing: once the shown Java editor's text has rested a moment after a
    // change, it is parsed into the file's model and the changes are applied at once.
    void followEdits();
    // Parses the shown Java editor's text into its model when it changed since the last such parse
    // (with afterRest, only once it has rested); true when it parsed.
    bool parseShownText(bool afterRest);
    // The tag view's jump: the caret to the line and column (from 0) of the shown page.
    void jumpTo(int line, int column);
    // The active editor's place goes into the navigation history before a jump.
    void recordJumpOrigin();
    void generateAccessors(LSymbol& field, ClassInfo& owner);
    void foldDefinition(LSymbol& method, bool collapse);

    DocumentHost* documents_;
    PanClassView* classView_ = nullptr;
    PanTagView* tagView_ = nullptr;
    int mode_ = kTagMode;
    DocumentHost::DocumentId shown_ = 0;
    std::string shownPath_;
    bool following_ = false;
    std::function<void()> symbolPass_;
    NavigationPort* navigation_ = nullptr;
    wxTimer followTimer_;
    // The shown document's change (its clock) that the model was last parsed for; 0: none yet.
    std::uint64_t parsedChange_ = 0;
};

} // namespace talvor
