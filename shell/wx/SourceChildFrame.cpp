/*
 * Shows one file in an editor tab. The constructor builds the control and styles it but reads
 * nothing: text appears only once load is called, and save writes it back to the same path as
 * UTF-8. Whether the text is modified is not kept here but read from the control, whose save point
 * is moved by load, save and setModified(false). Styles are applied once, at construction, so a
 * later change of the settings does not reach a tab already open.
 */
#include "shell/wx/SourceChildFrame.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "editing/JavaStyler.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorViewBase.h"
#include "platform/SafeFileWrite.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/DocumentTypes.h"

#include <wx/sizer.h>

#include <filesystem>
#include <map>

namespace talvor {

namespace {

// Red sits in the lowest byte, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
wxColour colourOf(ColorRef ref) {
    return wxColour(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// Sets colours and the three font flags, but neither face nor size: those stay as StyleClearAll
// spread them from the default style.
void applyStyle(EditorControl& control, int number, const EditorTextStyle& style) {
    control.StyleSetForeground(number, colourOf(style.fore));
    control.StyleSetBackground(number, colourOf(style.back));
    control.StyleSetBold(number, style.bold);
    control.StyleSetItalic(number, style.italic);
    control.StyleSetUnderline(number, style.underline);
}

// The shared categories and the Java lexer's style numbers they colour.
const std::map<std::string, std::vector<int>>& javaNumbersOfSharedStyles() {
    // Built on the first call and kept. A category may colour several lexer styles, as "default"
    // does for plain text and identifiers; a key without a row here is skipped by applyStyles.
    static const std::map<std::string, std::vector<int>> numbers = {
        {"default", {JavaStyle::kDefault, JavaStyle::kIdentifier}},
        {"number", {JavaStyle::kNumber}},
        {"operator", {JavaStyle::kOperator}},
        {"quoted_literal", {JavaStyle::kString}},
        {"unclosed_quoted_literal", {JavaStyle::kStringEol}},
        {"keyword", {JavaStyle::kKeyword}},
        {"comment", {JavaStyle::kComment}},
        {"commentline", {JavaStyle::kLineComment}},
        {"commentdoc", {JavaStyle::kDocComment}},
        {"commentlinedoc", {JavaStyle::kDocLineComment}},
        {"brace", {EditorControl::kBraceLightStyle}},
        {"brace_error", {EditorControl::kBraceBadStyle}},
    };
    return numbers;
}

} // namespace

SourceChildFrame::SourceChildFrame(wxAuiMDIParentFrame* parent, const std::string& path,
                                   const CGlobalSetting& settings)
    : wxAuiMDIChildFrame(parent, wxID_ANY,
                         wxString::FromUTF8(std::filesystem::path(path).filename().string())),
      path_(path), view_(new EditorViewBase(this)) {
    // SetSizer hands the sizer to the frame, and view_ is the frame's child window, so wxWidgets
    // deletes both and no destructor is needed here.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
    applyStyles(settings);
}

// Works from the general to the special: the default style first, copied to all styles, then the
// shared categories, then the Java document type's own styles. Each layer overwrites the one
// before, so the order decides which colour wins.
void SourceChildFrame::applyStyles(const CGlobalSetting& settings) {
    EditorControl& control = view_->control();
    const bool java = getFileExtension(path_) == ".java";
    const EditorTextStyles* shared =
        settings.documentTextStyles ? settings.documentTextStyles->get(kDocGeneric) : nullptr;
    // The loop does not stop at a match, so of two "default" entries the later one counts. It
    // stays null without shared styles or such an entry; the size then falls back to kDefaultSize
    // and the control keeps its own colours.
    const EditorTextStyle* base = nullptr;
    for (std::size_t i = 0; shared != nullptr && i < shared->size(); ++i) {
        if (shared->at(i).key == "default") {
            base = &shared->at(i);
        }
    }
    wxFont font(wxFontInfo(base ? base->size : EditorTextStyle::kDefaultSize).Family(wxFONTFAMILY_TELETYPE));
    control.StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    if (base != nullptr) {
        control.StyleSetForeground(wxSTC_STYLE_DEFAULT, colourOf(base->fore));
        control.StyleSetBackground(wxSTC_STYLE_DEFAULT, colourOf(base->back));
    }
    // Copies the default style over every other style. It must follow the default's font and
    // colours and precede each applyStyle, whose work it would wipe out.
    control.StyleClearAll();
    if (java) {
        control.useLexer(EditorLexer::Java);
        const EditorTextStyles* own =
            settings.documentTextStyles ? settings.documentTextStyles->get(kDocJava) : nullptr;
        if (shared != nullptr) {
            for (std::size_t i = 0; i < shared->size(); ++i) {
                const EditorTextStyle& style = shared->at(i);
                auto it = javaNumbersOfSharedStyles().find(style.key);
                if (it != javaNumbersOfSharedStyles().end()) {
                    for (int number : it->second) {
                        applyStyle(control, number, style);
                    }
                }
            }
        }
        // Entries with a negative style number name no lexer style and are passed over. An empty
        // keyword list falls back to the built-in Java keywords, as does a missing entry for the
        // Java type.
        if (own != nullptr) {
            for (std::size_t i = 0; i < own->size(); ++i) {
                if (own->at(i).styleNumber >= 0) {
                    applyStyle(control, own->at(i).styleNumber, own->at(i));
                }
            }
            control.setKeywordList(0, own->getKeywords().empty() ? kJavaKeywords : own->getKeywords());
        } else {
            control.setKeywordList(0, kJavaKeywords);
        }
    }
    control.SetCaretLineVisible(true);
    control.SetCaretLineVisibleAlways(true);
    control.SetCaretLineBackground(colourOf(settings.curlineHighlight));
    control.SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // Measured in the line number style, so the styles must be set before the width is taken.
    control.SetMarginWidth(0, control.TextWidth(wxSTC_STYLE_LINENUMBER, "_9999"));
    control.SetTabWidth(settings.tabAndIndent ? settings.tabAndIndent->tabWidth : 4);
}

// A failed read returns before the control is touched.
bool SourceChildFrame::load(std::string* error) {
    std::string bytes;
    if (!readRegularFile(path_, bytes, error)) {
        return false;
    }
    EditorControl& control = view_->control();
    control.SetText(wxString::FromUTF8(bytes.data(), bytes.size()));
    // Without this an undo right after loading would take the loaded text out again. The save
    // point then makes the fresh text count as unmodified.
    control.EmptyUndoBuffer();
    control.SetSavePoint();
    control.GotoPos(0);
    return true;
}

bool SourceChildFrame::save(std::string* error) {
    const wxString text = view_->control().GetText();
    // The buffer is named because the string_view handed to the writer points into it and must
    // stay valid through the write.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (!platform::writeFileSafely(path_, std::string_view(utf8.data(), utf8.length()), error)) {
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the document modified.
    view_->control().SetSavePoint();
    return true;
}

bool SourceChildFrame::isModified() const {
    return view_->control().GetModify();
}

// Only clearing has an effect: passing true leaves the state as it is.
void SourceChildFrame::setModified(bool modified) {
    if (!modified) {
        view_->control().SetSavePoint();
    }
}

// Counted from 0, the same count gotoLine takes, so a line read here can be passed back there.
int SourceChildFrame::caretLine() const {
    EditorControl& control = view_->control();
    return control.LineFromPosition(control.GetCurrentPos());
}

void SourceChildFrame::gotoLine(int line) {
    EditorControl& control = view_->control();
    control.GotoLine(line);
    control.EnsureCaretVisible();
}

} // namespace talvor
