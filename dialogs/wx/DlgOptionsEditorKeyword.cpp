/*
 * Builds an options page with two multi-line text boxes over a working copy of one language's
 * keyword lists, taken from the settings under the given key. The text passes between boxes and
 * copy whole, as UTF-8, with no parsing here: showValues fills the boxes and readControls takes
 * them back.
 */
#include "dialogs/wx/DlgOptionsEditorKeyword.h"

#include <wx/stattext.h>

namespace talvor {

// Only languageKey decides which lists are edited; shared changes just the help topic and the
// labels, so the caller must pass two that agree.
DlgOptionsEditorKeyword::DlgOptionsEditorKeyword(wxWindow* parent, const CGlobalSetting& settings,
                                                 const std::string& name, const std::string& languageKey,
                                                 bool shared)
    : DlgOptionsBase(parent, name), values_(KeywordOptions::fromSettings(settings, languageKey)) {
    setHelpTopic(shared ? "OptionKeyword.html" : "OptionJava.html");
    auto* keywordLabel = new wxStaticText(this, 1144, shared ? "Shared Keywords" : "Keywords");
    keywords_ = new wxTextCtrl(this, 1146, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    auto* commentLabel =
        new wxStaticText(this, 1145, shared ? "Shared Comment Keywords" : "Comment Keywords");
    commentKeywords_ =
        new wxTextCtrl(this, 1147, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);

    placeControlDlu(keywordLabel, 4, 4, 200, 10, 3);
    placeControlDlu(keywords_, 4, 16, 292, 66, 7);
    placeControlDlu(commentLabel, 4, 86, 200, 10, 3);
    placeControlDlu(commentKeywords_, 4, 98, 292, 42, 15);
    // Comes last because it writes into both boxes.
    showValues();
}

void DlgOptionsEditorKeyword::readControls() {
    values_.keywords = keywords_->GetValue().utf8_string();
    values_.commentKeywords = commentKeywords_->GetValue().utf8_string();
}

void DlgOptionsEditorKeyword::showValues() {
    keywords_->ChangeValue(wxString::FromUTF8(values_.keywords));
    commentKeywords_->ChangeValue(wxString::FromUTF8(values_.commentKeywords));
}

} // namespace talvor
