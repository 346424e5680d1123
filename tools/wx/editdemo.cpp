// talvor-editdemo FILE [--props k=v,...] [--collapse LINE] [--hover LINE] [--screenshot PNG]: one editing
// control showing FILE as the editor colours and folds it (Java by our styler; HTML, JSP, XML and
// JavaScript by the stock lexers), fold placeholders on. --collapse collapses the block headed by that
// line (counted from 1, as the margin shows); --hover puts the mouse over that line in the fold margin.
// With --screenshot the window is saved as PNG once it has been drawn, and the program ends.

#include "core/FileUtils.h"
#include "editing/FoldKind.h"
#include "editing/JavaStyler.h"
#include "editing/wx/EditorControl.h"
#include "tools/ToolArguments.h"
#include "tools/wx/WindowScreenshot.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>

namespace talvor {

namespace {

EditorLexer lexerFor(const std::string& path) {
    const std::string extension = path.substr(path.find_last_of('.') + 1);
    if (extension == "java")
        return EditorLexer::Java;
    if (extension == "html" || extension == "htm" || extension == "jsp")
        return EditorLexer::Html;
    if (extension == "xml" || extension == "tld" || extension == "xsl")
        return EditorLexer::Xml;
    if (extension == "js")
        return EditorLexer::Cpp;
    return EditorLexer::None;
}

// One row of a colour table: a style number of the lexer in use, with its text colour and weight.
struct StyleColour {
    int style;
    wxColour fore;
    bool bold;
};

// A plain scheme: keywords navy and bold, comments green, strings maroon, numbers teal. The style
// numbers are the lexer's: Java's for our styler, the markup lexer's (tags, attributes, comments,
// script) for pages, so that a page is not coloured by the Java numbers.
void colour(EditorControl& control, EditorLexer lexer) {
    // The order matters here: StyleClearAll copies the default style to all the others, so the
    // font is set before it and every colour after it. A colour set earlier would be wiped out.
    control.StyleSetFont(wxSTC_STYLE_DEFAULT,
                         wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
    control.StyleClearAll();
    const wxColour comment(0x00, 0x80, 0x00);
    const wxColour doc(0x3F, 0x5F, 0xBF);
    const wxColour keyword(0x00, 0x00, 0x80);
    const wxColour text(0x80, 0x00, 0x00);
    const wxColour number(0x00, 0x80, 0x80);
    const wxColour bad(0xE0, 0x00, 0x00);
    const StyleColour java[] = {
        {JavaStyle::kComment, comment, false},
        {JavaStyle::kLineComment, comment, false},
        {JavaStyle::kDocComment, doc, false},
        {JavaStyle::kDocLineComment, doc, false},
        {JavaStyle::kDocKeyword, wxColour(0x7F, 0x9F, 0xBF), true},
        {JavaStyle::kDocKeywordError, bad, true},
        {JavaStyle::kNumber, number, false},
        {JavaStyle::kKeyword, keyword, true},
        {JavaStyle::kString, text, false},
        {JavaStyle::kCharacter, text, false},
    };
    // The H styles are the markup itself, the HJ ones JavaScript within the page and the HJA ones
    // JavaScript in server-side blocks, so one script colour has to be given twice.
    const StyleColour markup[] = {
        {wxSTC_H_TAG, keyword, true},
        {wxSTC_H_TAGUNKNOWN, bad, false},
        {wxSTC_H_ATTRIBUTE, number, false},
        {wxSTC_H_ATTRIBUTEUNKNOWN, bad, false},
        {wxSTC_H_NUMBER, number, false},
        {wxSTC_H_DOUBLESTRING, text, false},
        {wxSTC_H_SINGLESTRING, text, false},
        {wxSTC_H_COMMENT, comment, false},
        {wxSTC_H_ENTITY, number, false},
        {wxSTC_H_TAGEND, keyword, true},
        {wxSTC_H_CDATA, doc, false},
        {wxSTC_H_SGML_DEFAULT, doc, false},
        {wxSTC_H_ASP, text, false},
        {wxSTC_H_ASPAT, text, true},
        {wxSTC_HJ_COMMENT, comment, false},
        {wxSTC_HJ_COMMENTLINE, comment, false},
        {wxSTC_HJ_COMMENTDOC, doc, false},
        {wxSTC_HJ_KEYWORD, keyword, true},
        {wxSTC_HJ_DOUBLESTRING, text, false},
        {wxSTC_HJ_SINGLESTRING, text, false},
        {wxSTC_HJ_NUMBER, number, false},
        {wxSTC_HJA_COMMENT, comment, false},
        {wxSTC_HJA_COMMENTLINE, comment, false},
        {wxSTC_HJA_COMMENTDOC, doc, false},
        {wxSTC_HJA_KEYWORD, keyword, true},
        {wxSTC_HJA_DOUBLESTRING, text, false},
    };
    // Only Html and Xml take the markup table; any other lexer, None included, takes the Java one.
    const bool isMarkup = lexer == EditorLexer::Html || lexer == EditorLexer::Xml;
    // The two tables differ in length and so in type; wrapping both in a span gives the
    // conditional one common type to loop over.
    for (const StyleColour& s :
         isMarkup ? std::span<const StyleColour>(markup) : std::span<const StyleColour>(java)) {
        control.StyleSetForeground(s.style, s.fore);
        control.StyleSetBold(s.style, s.bold);
    }
    control.StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxColour(0x80, 0x80, 0x80));
    // The width is measured in the line number style, so this has to come after the font is set.
    // The sample text leaves room for five digits and a little space.
    control.SetMarginWidth(0, control.TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
    control.SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    // The mask lets only the fold markers appear in margin 2, and the sensitive flag makes clicks
    // there arrive as margin events instead of selecting text.
    control.SetMarginMask(2, wxSTC_MASK_FOLDERS);
    control.SetMarginWidth(2, 16);
    control.SetMarginSensitive(2, true);
    control.StyleSetBackground(wxSTC_STYLE_FOLDDISPLAYTEXT, wxColour(0xE8, 0xF0, 0xFF));
    control.StyleSetForeground(wxSTC_STYLE_FOLDDISPLAYTEXT, wxColour(0x40, 0x40, 0x80));
    control.setFoldPlaceholders(true);
    control.setFoldPlaceholderText(FoldKind::kBlock, "... }");
    control.setFoldPlaceholderText(FoldKind::kMethod, "... }");
    control.setFoldPlaceholderText(FoldKind::kInnerClass, "... }");
    control.setFoldPlaceholderText(FoldKind::kComment, isMarkup ? "... -->" : "... */");
    control.setFoldPlaceholderText(FoldKind::kDocComment, "... */");
    control.setFoldPlaceholderText(FoldKind::kImports, "...");
    // Scintilla picks a marker number by the fold state of each line; these rows give the numbers
    // their shapes, a box with plus or minus for the headers and lines and corners to join them.
    const struct {
        int marker;
        int symbol;
    } markers[] = {
        {wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS},
        {wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS},
        {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE},
        {wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER},
        {wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED},
        {wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED},
        {wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER},
    };
    for (const auto& m : markers) {
        control.MarkerDefine(m.marker, m.symbol, *wxWHITE, wxColour(0x80, 0x80, 0x80));
    }
}

// Shows the text it was given in one control filling a frame. main reads the file beforehand, so
// OnInit has no file error to handle; the work left for a screenshot run happens in saveAndQuit
// once the timer fires.
class DemoApp : public wxApp {
public:
    DemoApp(std::string path, std::string text, std::string properties, std::string screenshot, int collapse,
            int hover)
        : path_(std::move(path)), text_(std::move(text)), properties_(std::move(properties)),
          screenshot_(std::move(screenshot)), collapse_(collapse), hover_(hover) {}

    // The base class OnInit is not called, so wxWidgets does not parse the command line itself and
    // cannot reject options such as --props that main has already handled.
    bool OnInit() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(path_), wxPoint(0, 0), wxSize(900, 640));
        control_ = new EditorControl(frame_);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control_, 1, wxEXPAND);
        frame_->SetSizer(sizer);
        colour(*control_, lexerFor(path_));
        control_->useLexer(lexerFor(path_));
        control_->setLexerProperties(properties_);
        // The bytes go in with their length, so a NUL byte within the file does not cut the text
        // short.
        control_->AppendTextRaw(text_.data(), static_cast<int>(text_.size()));
        // Loading the text counts as an edit; with the undo buffer emptied, Undo cannot take the
        // file's contents away again.
        control_->EmptyUndoBuffer();
        frame_->Show();
        // Fold levels are a result of styling, so the whole text is styled before a block is
        // collapsed. Otherwise the requested line might not be known as a fold header yet.
        control_->styleAll();
        if (collapse_ > 0)
            control_->collapse(collapse_ - 1);
        // Runs after the collapse, since folding moves the lines below it up and the pointer
        // position must match what is then on screen.
        if (hover_ > 0) {
            wxMouseEvent motion(wxEVT_MOTION);
            // Margins 0 and 1 lie to the left of the fold margin, which colour() made 16 pixels
            // wide; adding 8 puts the pointer in its middle.
            const int x = control_->GetMarginWidth(0) + control_->GetMarginWidth(1) + 8;
            motion.SetPosition(
                wxPoint(x, control_->PointFromPosition(control_->PositionFromLine(hover_ - 1)).y + 2));
            motion.SetEventObject(control_);
            // The event is handed straight to the control's handlers and is dealt with before the
            // call returns; the real mouse pointer does not move.
            control_->ProcessWindowEvent(motion);
        }
        if (!screenshot_.empty()) {
            timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { saveAndQuit(); });
            // OnInit runs before the event loop. The one-shot timer can fire only once the loop is
            // running, which leaves half a second for the window to be painted.
            timer_.StartOnce(500);
        }
        return true;
    }

private:
    // Timer handler of a screenshot run. A failed save is reported and noted in failed_, and the
    // frame is destroyed either way so that the run cannot hang.
    void saveAndQuit() {
        // Pending repaints of the control are carried out now, because the screenshot is copied
        // from the screen and would otherwise miss them.
        control_->Update();
        if (!talvor::saveWindowScreenshot(*frame_, screenshot_)) {
            std::cerr << "talvor-editdemo: cannot write " << screenshot_ << '\n';
            failed_ = true;
        }
        // This is the only top-level window, so its removal ends the event loop.
        frame_->Destroy();
    }

public:
    int OnExit() override { return failed_ ? 1 : 0; }
    bool failed() const { return failed_; }

private:
    std::string path_;
    std::string text_;
    std::string properties_;
    std::string screenshot_;
    // Line numbers as the user gave them, counted from 1; -1 when the option is absent.
    int collapse_;
    int hover_;
    // Both windows belong to wxWidgets: the frame deletes itself after Destroy and takes the
    // control, its child, with it.
    wxFrame* frame_ = nullptr;
    EditorControl* control_ = nullptr;
    // A member, because it has to outlive OnInit to fire.
    wxTimer timer_;
    bool failed_ = false;
};

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments args({}, {"--props", "--screenshot", "--collapse", "--hover"});
    // A failed parse is turned into an empty collapse, so the one check below covers bad options,
    // bad line numbers and a wrong number of files.
    const auto collapse = args.parse(argc, argv) ? args.positiveInt("--collapse", -1) : std::nullopt;
    const auto hover = args.positiveInt("--hover", -1);
    if (args.files().size() != 1 || !collapse || !hover) {
        std::cerr << "usage: talvor-editdemo FILE [--props k=v,...] [--collapse LINE] [--hover LINE] "
                     "[--screenshot PNG]\n";
        return 2;
    }
    const std::string& path = args.files().front();
    // Only regular files: a pipe would keep the demo waiting before its window opens.
    std::string bytes;
    std::string error;
    // Read before wxWidgets starts, so that an unreadable file ends with a message and status 1
    // and no window appears. Status 2 is kept for wrong usage.
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-editdemo: " << error << '\n';
        return 1;
    }
    // A given --props replaces this list as a whole and is not merged with it: --props fold=1
    // passes on that single property and drops the others named here.
    const std::string properties = args.value("--props").value_or(
        "fold=1,fold.compact=0,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1,fold.html=1");
    // Created by hand because the constructor takes arguments. After SetInstance the object
    // belongs to wxWidgets, which deletes it when wxEntry cleans up, so main must not.
    auto* app =
        new DemoApp(path, bytes, properties, args.value("--screenshot").value_or(""), *collapse, *hover);
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}
