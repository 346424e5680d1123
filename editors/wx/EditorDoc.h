#pragma once

#include "editors/EditorDocument.h"
#include "editors/OpenEditor.h"

#include <wx/docview.h>

#include <memory>

// The wx document of every editor: the EditorDocument over its view's control, registered with the
// open-document registry while it lives. wx's own load, save, Save As dialog and close question are
// replaced by the EditorDocument's: bytes in and out unchanged, written safely, one question on
// close. UI thread only.
namespace talvor {

class CSharedDocTemplate;
struct EditorServices;
class GenericEditorView;

class EditorDoc : public wxDocument, public OpenEditor, private EditorDocumentObserver {
public:
    EditorDoc();
    ~EditorDoc() override;

    // Called by the view once its control exists: the document's text lives there.
    void attachView(GenericEditorView& view);
    GenericEditorView* editorView() const { return view_; }
    EditorServices& services() const;
    DocumentHost::DocumentId id() const { return id_; }

    // wxDocument
    bool OnOpenDocument(const wxString& path) override;
    bool OnNewDocument() override;
    bool Save() override;
    bool SaveAs() override;
    bool OnSaveModified() override;
    bool OnCloseDocument() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    bool Revert() override;

    // OpenEditor
    EditorDocument& document() override { return *document_; }
    int caretLine() override;
    void gotoLine(int line) override;
    void gotoLineColumn(int line, int column) override;
    bool gotoReportedPosition(int position, std::uint64_t timeMs) override;
    bool gotoReportedLine(int line, std::uint64_t timeMs) override;
    void selectRange(int start, int end) override;
    int indentWidth() override;
    bool indentsWithTabs() override;
    void restyle() override;
    bool foldBlockAt(int line, bool collapse) override;
    bool reparse() override;
    bool isActive() override;
    void activate() override;
    void makeReadOnly() override;
    void closeNow() override;
    void showBookmark(Bookmark& bookmark) override;
    void hideBookmark(Bookmark& bookmark) override;

private:
    void savePointSet() override;
    void textReplaced() override;
    void titleChanged(const std::string& title, bool modified) override;
    CSharedDocTemplate* sharedTemplate() const;

    GenericEditorView* view_ = nullptr;
    std::unique_ptr<EditorDocument> document_;
    DocumentHost::DocumentId id_ = 0;
    bool closingAsked_ = false;

    wxDECLARE_DYNAMIC_CLASS(EditorDoc);
};

} // namespace talvor
