#pragma once

#include <wx/aui/aui.h>

#include <string>

class EditorViewBase;

// An editor tab of the main frame for one file: the editing control with the Java colours of the
// settings, the caret line marked. Serves until the editor documents and their templates take over
// the opening of files.
namespace talvor {

class CGlobalSetting;

class SourceChildFrame : public wxAuiMDIChildFrame {
public:
    SourceChildFrame(wxAuiMDIParentFrame* parent, const std::string& path, const CGlobalSetting& settings);

    // Reads the file; false (the control stays empty) when it cannot be read.
    bool load(std::string* error);
    bool save(std::string* error);

    const std::string& path() const { return path_; }
    EditorViewBase& view() { return *view_; }
    bool isModified() const;
    void setModified(bool modified);
    int caretLine() const;
    void gotoLine(int line);

private:
    void applyStyles(const CGlobalSetting& settings);

    std::string path_;
    EditorViewBase* view_;
};

} // namespace talvor
