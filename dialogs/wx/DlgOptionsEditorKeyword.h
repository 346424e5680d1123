#pragma once

#include "dialogs/KeywordOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"

#include <wx/textctrl.h>

// A keyword page: the keyword and comment-keyword lists of one document type; the shared page
// edits those of "generic".
namespace talvor {

class DlgOptionsEditorKeyword : public DlgOptionsBase {
public:
    DlgOptionsEditorKeyword(wxWindow* parent, const CGlobalSetting& settings, const std::string& name,
                            const std::string& languageKey, bool shared);

    OptionsPageValues& values() override { return values_; }
    KeywordOptions& keywords() { return values_; }
    void readControls() override;
    void showValues() override;

    wxTextCtrl* keywordEdit() const { return keywords_; }
    wxTextCtrl* commentKeywordEdit() const { return commentKeywords_; }

private:
    KeywordOptions values_;
    wxTextCtrl* keywords_;
    wxTextCtrl* commentKeywords_;
};

} // namespace talvor
