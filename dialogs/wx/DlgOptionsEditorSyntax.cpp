/*
 * Lets the user pick a document type and one of its styles, and change that style's colours,
 * flags, face and size with a live sample. The controls act on one style in values_, found through
 * currentType_ and currentStyle_: selectType fills the style list, which selects a style, which in
 * turn loads the controls. Edits go into values_ as they happen and then redraw the sample.
 * Colours and flags belong to the one style, while face and size are given to all styles once
 * chosenFace has accepted the face.
 */
#include "dialogs/wx/DlgOptionsEditorSyntax.h"

#include "dialogs/ClampedNumber.h"
#include "dialogs/wx/OptionsColour.h"
#include "platform/wx/AccessibleName.h"
#include "project/settings/DocumentTypes.h"

#include <wx/fontenum.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace talvor {

DlgOptionsEditorSyntax::DlgOptionsEditorSyntax(wxWindow* parent, const CGlobalSetting& settings)
    : DlgOptionsBase(parent, "Syntax"), values_(SyntaxOptions::fromSettings(settings)),
      size_(this, 1257, 1258, SyntaxOptions::kMinSize, SyntaxOptions::kMaxSize) {
    setHelpTopic("OptionSyntax.html");
    auto* languageLabel = new wxStaticText(this, 1354, "Language");
    languages_ = new wxChoice(this, 1353, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    // The id itself is stored in the client data pointer, so nothing is allocated or has to be
    // freed. It is needed because the choice is sorted: a row's position does not tell its type.
    for (const DocumentTypeEntry& type : documentTypes())
        languages_->Append(type.displayName, reinterpret_cast<void*>(static_cast<intptr_t>(type.id)));
    auto* styleGroup = new wxStaticBox(this, 1260, "Syntax");
    styles_ = new wxListBox(this, 1263);
    // The list stands in the "Syntax" box with no label of its own.
    AccessibleName::set(*styles_, styleGroup->GetLabel());
    auto* foreLabel = new wxStaticText(this, 1135, "Foreground Color:");
    auto* backLabel = new wxStaticText(this, 1136, "Background Color:");
    fore_ = new wxColourPickerCtrl(this, 1137);
    back_ = new wxColourPickerCtrl(this, 1138);
    // Named as their labels say, without the colon.
    AccessibleName::set(*fore_, foreLabel->GetLabel().BeforeLast(':'));
    AccessibleName::set(*back_, backLabel->GetLabel().BeforeLast(':'));
    bold_ = new wxCheckBox(this, 1139, "Bold");
    italic_ = new wxCheckBox(this, 1140, "Italic");
    underline_ = new wxCheckBox(this, 1141, "Underline");
    auto* faceLabel = new wxStaticText(this, 1255, "Font");
    faces_ = new CComboBoxBold(this, 1256);
    faces_->setCompletion(true);
    fillFaces();
    auto* sizeLabel = new wxStaticText(this, 1259, "Size");
    auto* sampleGroup = new wxStaticBox(this, 1142, "Sample");
    sample_ = new CColorStatic(this, 1143, "AaBbYyZz 0123456789");

    placeControlDlu(languageLabel, 4, 6, 40, 10, 3);
    placeControlDlu(languages_, 46, 4, 100, 14, 3);
    placeControlDlu(styleGroup, 4, 22, 110, 118, 11);
    placeControlDlu(styles_, 10, 34, 98, 100, 11);
    placeControlDlu(foreLabel, 122, 26, 70, 10, 3);
    placeControlDlu(fore_, 196, 24, 50, 14, 3);
    placeControlDlu(backLabel, 122, 44, 70, 10, 3);
    placeControlDlu(back_, 196, 42, 50, 14, 3);
    placeControlDlu(bold_, 122, 62, 50, 10, 3);
    placeControlDlu(italic_, 172, 62, 50, 10, 3);
    placeControlDlu(underline_, 222, 62, 60, 10, 3);
    placeControlDlu(faceLabel, 122, 80, 30, 10, 3);
    placeControlDlu(faces_, 152, 78, 144, 14, 7);
    placeControlDlu(sizeLabel, 122, 98, 28, 10, 3);
    size_.place(152, 96, 24, 13);
    placeControlDlu(sampleGroup, 122, 112, 174, 28, 7);
    placeControlDlu(sample_, 128, 121, 162, 16, 7);

    languages_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int item = languages_->GetSelection();
        if (item != wxNOT_FOUND)
            selectType(static_cast<int>(reinterpret_cast<intptr_t>(languages_->GetClientData(item))));
    });
    styles_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { selectStyle(styles_->GetSelection()); });
    // The list is filled before it has its size; once shown, the chosen style is scrolled into view.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // The event also comes when the page is hidden, and then there is nothing to scroll.
        if (event.IsShown())
            CallAfter([this] { showChosenStyle(); });
        event.Skip();
    });
    // The colour is stored at once in the chosen style. With no style chosen nothing is stored,
    // and refreshSample returns early as well.
    fore_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) {
        if (EditorTextStyle* style = currentStyle())
            style->fore = OptionsColour::fromWx(fore_->GetColour());
        refreshSample();
    });
    back_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) {
        if (EditorTextStyle* style = currentStyle())
            style->back = OptionsColour::fromWx(back_->GetColour());
        refreshSample();
    });
    // One handler serves the three boxes and stores all three flags whichever was clicked. That is
    // harmless because showStyle has set all three from the same style.
    for (wxCheckBox* check : {bold_, italic_, underline_}) {
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            if (EditorTextStyle* style = currentStyle()) {
                style->bold = bold_->GetValue();
                style->italic = italic_->GetValue();
                style->underline = underline_->GetValue();
            }
            refreshSample();
        });
    }
    faces_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        // Chosen from the list: any face the list has, monospaced or not.
        picked_ = faces_->GetValue();
        // picked_ has to be set before this call: chosenFace accepts a proportional face only when
        // the box's text matches picked_.
        faceToType();
        faceAndSizeToAll();
    });
    // The edit inside the combo is what loses the focus.
    wxWindow* faceEdit =
        faces_->GetTextCtrl() != nullptr ? static_cast<wxWindow*>(faces_->GetTextCtrl()) : faces_;
    // Typed face text is judged here, when the box is left, not at each letter: a half-typed name
    // would be refused and replaced by the old face.
    faceEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        faceAndSizeToAll();
        event.Skip();
    });
    size_.edit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        faceAndSizeToAll();
        event.Skip();
    });
    // Each change of the text counts at once. Text that gives no number leaves the type's size
    // alone, and faceAndSizeToAll then falls back to the size values_ reports.
    size_.edit()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        if (const auto size =
                ClampedNumber::parse(size_.text(), SyntaxOptions::kMinSize, SyntaxOptions::kMaxSize))
            values_.setSizeForType(currentType_, *size);
        faceAndSizeToAll();
        event.Skip();
    });
    showValues();
}

// Finds the row by the stored id, since sorting has moved the rows. SetSelection sends no choice
// event, so the style list is refilled by a direct call.
void DlgOptionsEditorSyntax::selectType(int documentTypeId) {
    currentType_ = documentTypeId;
    for (unsigned item = 0; item < languages_->GetCount(); ++item)
        if (reinterpret_cast<intptr_t>(languages_->GetClientData(item)) == documentTypeId)
            languages_->SetSelection(static_cast<int>(item));
    fillStyles();
}

// Styles are listed in the order of the set, so a row number is also the index currentStyle uses;
// sorting this list would break that. A type without styles selects -1, meaning none.
void DlgOptionsEditorSyntax::fillStyles() {
    styles_->Clear();
    if (const EditorTextStyles* set = values_.styles().get(currentType_))
        for (std::size_t i = 0; i < set->size(); ++i)
            styles_->Append(wxString::FromUTF8(set->at(i).name));
    selectStyle(styles_->IsEmpty() ? -1 : 0);
}

// Serves both clicks and calls from code; setting the list's selection sends no event, so this
// does not call itself again. The index is kept unchecked, as currentStyle tests it at each use.
void DlgOptionsEditorSyntax::selectStyle(int index) {
    currentStyle_ = index;
    if (index >= 0 && index < static_cast<int>(styles_->GetCount()))
        styles_->SetSelection(index);
    showChosenStyle();
    showStyle();
}

void DlgOptionsEditorSyntax::showChosenStyle() {
    if (currentStyle_ >= 0 && currentStyle_ < static_cast<int>(styles_->GetCount()))
        styles_->EnsureVisible(currentStyle_);
}

// Null when the type has no set or the index lies outside it: with 5 styles, 0 to 4 give a style,
// while -1 and 5 give null. The pointer leads into values_, so callers ask for it anew at each use
// and don't keep it.
EditorTextStyle* DlgOptionsEditorSyntax::currentStyle() {
    EditorTextStyles* set = values_.styles().get(currentType_);
    if (set == nullptr || currentStyle_ < 0 || currentStyle_ >= static_cast<int>(set->size()))
        return nullptr;
    return &set->at(static_cast<std::size_t>(currentStyle_));
}

// With no current style the controls keep what they showed before.
void DlgOptionsEditorSyntax::showStyle() {
    const EditorTextStyle* style = currentStyle();
    if (style == nullptr)
        return;
    fore_->SetColour(OptionsColour::toWx(style->fore));
    back_->SetColour(OptionsColour::toWx(style->back));
    bold_->SetValue(style->bold);
    italic_->SetValue(style->italic);
    underline_->SetValue(style->underline);
    // Makes this style's face the one chosenFace returns to when the box's text is refused, and
    // the one readControls compares with.
    appliedFace_ = style->face;
    showFace(style->face);
    size_.setText(std::to_string(style->size));
    refreshSample();
}

// The bold mark is more than looks: chosenFace reads it back as the test for a monospaced face, so
// marking other faces bold would let them be typed as well. Freeze and Thaw hold back repainting
// while the list fills.
void DlgOptionsEditorSyntax::fillFaces() {
    const wxArrayString all = wxFontEnumerator::GetFacenames();
    wxArrayString monospaced = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    monospaced.Sort();
    faces_->Freeze();
    for (const wxString& face : all) {
        const int item = faces_->Append(face);
        // GTK knows no TrueType flag; a monospaced face is what a code editor wants marked.
        if (monospaced.Index(face) != wxNOT_FOUND)
            faces_->setBold(static_cast<unsigned>(item), true);
    }
    faces_->Thaw();
}

// A face missing from the list is still shown by name, as plain text without a selected row.
void DlgOptionsEditorSyntax::showFace(const std::string& face) {
    // Exactly the face: a prefix would show another one.
    if (const int item = faces_->findExact(wxString::FromUTF8(face)); item != wxNOT_FOUND)
        faces_->SetSelection(item);
    else
        faces_->ChangeValue(wxString::FromUTF8(face));
}

// Not a plain getter: it may select the matching row or put the old face back into the box. For
// example, a proportional face typed by hand is refused and the box returns to appliedFace_, while
// the same name just picked from the list equals picked_ and is accepted. The comparison with
// picked_ ignores case.
std::string DlgOptionsEditorSyntax::chosenFace() {
    const wxString text = faces_->GetValue();
    const int item = faces_->findExact(text);
    // Typed text takes a monospaced face the list has; a proportional one only when picked from the
    // list. Anything else keeps the face the styles have, and the box shows it again.
    if (item != wxNOT_FOUND &&
        (faces_->isBold(static_cast<unsigned>(item)) || text.IsSameAs(picked_, false))) {
        if (faces_->GetSelection() != item)
            faces_->SetSelection(item);
        // Gives the list's own string, not the text in the box.
        return faces_->GetString(static_cast<unsigned>(item)).utf8_string();
    }
    // The fallback face serves only while no face has been applied yet.
    const std::string kept = appliedFace_.empty() ? std::string(SyntaxOptions::kFallbackFace) : appliedFace_;
    showFace(kept);
    return kept;
}

// Gives the face to the current type alone; the combo's handler follows it with faceAndSizeToAll,
// which covers every type.
void DlgOptionsEditorSyntax::faceToType() {
    appliedFace_ = chosenFace();
    values_.setFaceForType(currentType_, appliedFace_);
    refreshSample();
}

// Runs on focus loss and at each size change, so it has to cope with unfinished input: chosenFace
// replaces a refused face, and a size that can't be parsed gives way to values_.size(), with the
// text in the size box left as typed.
void DlgOptionsEditorSyntax::faceAndSizeToAll() {
    const std::string face = chosenFace();
    appliedFace_ = face;
    const int size = ClampedNumber::parse(size_.text(), SyntaxOptions::kMinSize, SyntaxOptions::kMaxSize)
                         .value_or(values_.size());
    values_.setFaceAndSizeForAll(face, size);
    refreshSample();
}

void DlgOptionsEditorSyntax::refreshSample() {
    const EditorTextStyle* style = currentStyle();
    if (style == nullptr)
        return;
    // The clamp guards the sample against a size out of range; the style's own size is not changed
    // by it.
    wxFontInfo info(std::clamp(style->size, SyntaxOptions::kMinSize, SyntaxOptions::kMaxSize));
    info.FaceName(wxString::FromUTF8(style->face))
        .Bold(style->bold)
        .Italic(style->italic)
        .Underlined(style->underline);
    sample_->SetFont(wxFont(info));
    sample_->setTextColour(OptionsColour::toWx(style->fore));
    sample_->setBackColour(OptionsColour::toWx(style->back));
}

// A difference from appliedFace_ means the box holds text that no handler has applied. The size
// needs no such check, because its text handler applies each change.
void DlgOptionsEditorSyntax::readControls() {
    // The working copy follows every edit as it happens, but for a face typed and not yet left
    // (Return pressed OK in the box).
    if (faces_->GetValue().utf8_string() != appliedFace_)
        faceAndSizeToAll();
}

// Face and size come first from values_ as a whole; selectType then overwrites them with those of
// the chosen style. Without a style the first values stay.
void DlgOptionsEditorSyntax::showValues() {
    appliedFace_ = values_.face();
    showFace(appliedFace_);
    size_.setText(std::to_string(values_.size()));
    selectType(currentType_);
}

} // namespace talvor
