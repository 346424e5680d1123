// talvor-editdemo FILE [--props k=v,...] [--screenshot PNG]: one editing control showing FILE as the
// editor colours and folds it (Java by our styler; HTML, JSP, XML and JavaScript by the stock lexers).
// With --screenshot the window is saved as PNG once it has been drawn, and the program ends.

#include "editing/FoldKind.h"
#include "editing/JavaStyler.h"
#include "editing/wx/EditorControl.h"
#include "tools/ToolArguments.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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

// A plain scheme: keywords navy and bold, comments green, strings maroon, numbers teal.
void colour(EditorControl& control) {
    control.StyleSetFont(wxSTC_STYLE_DEFAULT,
                         wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
    control.StyleClearAll();
    const struct {
        int style;
        wxColour fore;
        bool bold;
    } styles[] = {
        {JavaStyle::kComment, wxColour(0x00, 0x80, 0x00), false},
        {JavaStyle::kLineComment, wxColour(0x00, 0x80, 0x00), false},
        {JavaStyle::kDocComment, wxColour(0x3F, 0x5F, 0xBF), false},
        {JavaStyle::kDocKeyword, wxColour(0x7F, 0x9F, 0xBF), true},
        {JavaStyle::kNumber, wxColour(0x00, 0x80, 0x80), false},
        {JavaStyle::kKeyword, wxColour(0x00, 0x00, 0x80), true},
        {JavaStyle::kString, wxColour(0x80, 0x00, 0x00), false},
        {JavaStyle::kCharacter, wxColour(0x80, 0x00, 0x00), false},
    };
    for (const auto& s : styles) {
        control.StyleSetForeground(s.style, s.fore);
        control.StyleSetBold(s.style, s.bold);
    }
    control.StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxColour(0x80, 0x80, 0x80));
    control.SetMarginWidth(0, control.TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
    control.SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    control.SetMarginMask(2, wxSTC_MASK_FOLDERS);
    control.SetMarginWidth(2, 16);
    control.SetMarginSensitive(2, true);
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

class DemoApp : public wxApp {
public:
    DemoApp(std::string path, std::string text, std::string properties, std::string screenshot)
        : path_(std::move(path)), text_(std::move(text)), properties_(std::move(properties)),
          screenshot_(std::move(screenshot)) {}

    bool OnInit() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(path_), wxPoint(0, 0), wxSize(900, 640));
        control_ = new EditorControl(frame_);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control_, 1, wxEXPAND);
        frame_->SetSizer(sizer);
        colour(*control_);
        control_->useLexer(lexerFor(path_));
        control_->setLexerProperties(properties_);
        control_->AppendTextRaw(text_.data(), static_cast<int>(text_.size()));
        control_->EmptyUndoBuffer();
        control_->Bind(wxEVT_STC_MARGINCLICK, [this](wxStyledTextEvent& event) {
            control_->ToggleFold(control_->LineFromPosition(event.GetPosition()));
        });
        frame_->Show();
        if (!screenshot_.empty()) {
            timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { saveAndQuit(); });
            timer_.StartOnce(500);
        }
        return true;
    }

private:
    void saveAndQuit() {
        control_->Update();
        const wxSize size = frame_->GetClientSize();
        const wxPoint origin = frame_->ClientToScreen(wxPoint(0, 0));
        wxBitmap bitmap(size.x, size.y);
        {
            wxMemoryDC memory(bitmap);
            wxScreenDC screen;
            memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
        }
        wxInitAllImageHandlers();
        if (!bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(screenshot_), wxBITMAP_TYPE_PNG)) {
            std::cerr << "talvor-editdemo: cannot write " << screenshot_ << '\n';
            failed_ = true;
        }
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
    wxFrame* frame_ = nullptr;
    EditorControl* control_ = nullptr;
    wxTimer timer_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    ToolArguments args({}, {"--props", "--screenshot"});
    if (!args.parse(argc, argv) || args.files().size() != 1) {
        std::cerr << "usage: talvor-editdemo FILE [--props k=v,...] [--screenshot PNG]\n";
        return 2;
    }
    const std::string& path = args.files().front();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "talvor-editdemo: cannot open " << path << '\n';
        return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string properties = args.value("--props").value_or(
        "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1,fold.html=1");
    auto* app = new DemoApp(path, bytes.str(), properties, args.value("--screenshot").value_or(""));
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}
