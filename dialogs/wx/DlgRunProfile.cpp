#include "dialogs/wx/DlgRunProfile.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/MainClassFinder.h"
#include "project/model/UserPrompter.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>

namespace talvor {

namespace {

wxString text(unsigned id) { return wxString::FromUTF8(loadResourceString(id)); }

std::string replaceEvery(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

constexpr const char* kSearching = "(searching...)";

} // namespace

DlgRunProfile::DlgRunProfile(wxWindow* parent, AdmProject& project, AdmRunProfile* profile, UserPrompter& prompter)
    : DlgWizard3(parent, text(33789)), project_(project), profile_(profile), prompter_(prompter) {
    setHelpTopic("RunProfile.html");
    if (profile_ == nullptr) {
        created_ = project.newRunProfile();
        profile_ = created_.get();
    }
    kind_ = dynamic_cast<AdmAptRunProfile*>(profile_) != nullptr   ? 1
            : dynamic_cast<AdmJspRunProfile*>(profile_) != nullptr ? 2
                                                                   : 0;
    const RunProfileForm initial = RunProfileForm::of(*profile_);
    const bool editable = !profile_->isBuiltIn();

    auto* general = new DlgWizardPane(pageParent());
    general->setCaption(text(33641));
    general->setHelpTopic("RunProGen.html");
    general->setClientSizeDlu(300, 200);
    const int keep = kKeepLeft | kKeepTop;
    general->placeControlDlu(new wxStaticText(general, 1153, "Name:"), 4, 4, 76, 14, keep);
    name_ = new wxTextCtrl(general, 1154, wxString::FromUTF8(initial.name));
    general->placeControlDlu(name_, 80, 4, 204, 14, keep);
    if (kind_ == 0) {
        general->placeControlDlu(new wxStaticText(general, 247, "Main Class:"), 4, 22, 76, 14, keep);
        mainClass_ = new wxComboBox(general, 249, wxString::FromUTF8(initial.mainClass), wxDefaultPosition,
                                    wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
        general->placeControlDlu(mainClass_, 80, 22, 204, 14, keep);
        general->placeControlDlu(new wxStaticText(general, 1161, "Class Parameter:"), 4, 40, 76, 14, keep);
        arguments_ = new wxTextCtrl(general, 1160, wxString::FromUTF8(initial.arguments));
        general->placeControlDlu(arguments_, 80, 40, 204, 14, keep);
    } else if (kind_ == 1) {
        useUrl_ = new wxRadioButton(general, 1294, "URL:", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        url_ = new wxComboBox(general, 1292, wxString::FromUTF8(initial.appletUrl), wxDefaultPosition, wxDefaultSize,
                              0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
        useClass_ = new wxRadioButton(general, 1296, "Applet Class:");
        appletClass_ = new wxComboBox(general, 1297, wxString::FromUTF8(initial.appletClass), wxDefaultPosition,
                                      wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
        general->placeControlDlu(useUrl_, 4, 22, 76, 14, keep);
        general->placeControlDlu(url_, 80, 22, 204, 14, keep);
        general->placeControlDlu(useClass_, 4, 40, 76, 14, keep);
        general->placeControlDlu(appletClass_, 80, 40, 204, 14, keep);
        (initial.useAppletClass ? useClass_ : useUrl_)->SetValue(true);
        fillPageCombo(project.getOutputPath());
    } else {
        general->placeControlDlu(new wxStaticText(general, 1396, "Running Path"), 4, 22, 76, 14, keep);
        runningPath_ = new wxTextCtrl(general, 1393, wxString::FromUTF8(initial.runningPath));
        general->placeControlDlu(runningPath_, 80, 22, 204, 14, keep);
        general->placeControlDlu(new wxStaticText(general, 1397, "Directory Index"), 4, 40, 76, 14, keep);
        directoryIndex_ = new wxTextCtrl(general, 1395, wxString::FromUTF8(initial.directoryIndex));
        general->placeControlDlu(directoryIndex_, 80, 40, 204, 14, keep);
    }
    addPage(general);

    if (kind_ != 2) {
        auto* advanced = new DlgWizardPane(pageParent());
        advanced->setCaption(text(33790));
        advanced->setHelpTopic("RunProAdv.html");
        advanced->setClientSizeDlu(300, 200);
        advanced->placeControlDlu(new wxStaticText(advanced, kind_ == 0 ? 1163 : 248,
                                                   kind_ == 0 ? "Java exe:" : "Applet viewer exe:"),
                                  4, 4, 76, 14, keep);
        launcher_ = new wxTextCtrl(advanced, kind_ == 0 ? 1162 : 250, wxString::FromUTF8(initial.launcher));
        advanced->placeControlDlu(launcher_, 80, 4, 204, 14, keep);
        advanced->placeControlDlu(new wxStaticText(advanced, 252, "Classpath:"), 4, 22, 76, 14, keep);
        classpath_ = new wxTextCtrl(advanced, 254, wxString::FromUTF8(initial.classpath));
        advanced->placeControlDlu(classpath_, 80, 22, 204, 14, keep);
        addPage(advanced);

        commandPage_ = new DlgWizardPane(pageParent());
        commandPage_->setCaption(text(33652));
        commandPage_->setHelpTopic("RunProCom.html");
        commandPage_->setClientSizeDlu(300, 200);
        command_ = new wxTextCtrl(commandPage_, 1159, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY);
        custom_ = new wxCheckBox(commandPage_, 262, "Custom Edit");
        commandPage_->placeControlDlu(command_, 4, 4, 292, 174, kKeepLeft | kKeepTop | kMoveRight | kMoveBottom);
        commandPage_->placeControlDlu(custom_, 4, 182, 80, 14, kKeepLeft | kMoveBottom);
        custom_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCustomEdit(); });
        addPage(commandPage_);
        customText_ = initial.customCommand;
        custom_->SetValue(initial.customEdit);
        command_->SetEditable(initial.customEdit && editable);
        custom_->Enable(editable);
        command_->SetValue(wxString::FromUTF8(initial.customEdit ? initial.customCommand : buildDefaultCommand()));
        if (initial.customEdit)
            setKindControlsEnabled(false);
    }
    setEditable(editable);
    if (kind_ == 0 && editable)
        startMainClassFill();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endDialog(wxID_CANCEL); }, wxID_CANCEL);
    showPage(-1);
}

DlgRunProfile::~DlgRunProfile() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void DlgRunProfile::startMainClassFill() {
    std::vector<std::string> roots;
    for (const auto& root : project_.getSourceRoots())
        roots.push_back(root->getPath());
    mainClass_->Append(kDefaultMainClassText);
    mainClass_->Append(kSearching);
    worker_ = std::thread([this, roots = std::move(roots)] {
        std::vector<std::string> found = MainClassFinder::allInSources(roots, &stop_);
        if (stop_)
            return;
        // The dialog joins this thread before it goes, and its pending calls go with it.
        CallAfter([this, found = std::move(found)] {
            const wxString typed = mainClass_->GetValue();
            mainClass_->Clear();
            mainClass_->Append(kDefaultMainClassText);
            for (const std::string& name : found)
                mainClass_->Append(wxString::FromUTF8(name));
            mainClass_->SetValue(typed);
            mainClassesFilled_ = true;
        });
    });
}

void DlgRunProfile::fillPageCombo(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    // Links are not followed: a link to "/" or back up the tree would walk far or forever.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_symlink(error) || !it->is_regular_file(error))
            continue;
        const std::string extension = lowerAscii(getFileExtension(it->path().string()));
        if (extension == ".html" || extension == ".htm")
            url_->Append(wxString::FromUTF8(toRelativePath(it->path().string(), folder)));
    }
}

RunProfileForm DlgRunProfile::form() const {
    RunProfileForm form = RunProfileForm::of(*profile_);
    form.name = name_->GetValue().utf8_string();
    if (mainClass_ != nullptr) {
        form.mainClass = mainClass_->GetValue().utf8_string();
        if (form.mainClass == kSearching)
            form.mainClass = kDefaultMainClassText;
    }
    if (arguments_ != nullptr)
        form.arguments = arguments_->GetValue().utf8_string();
    if (useClass_ != nullptr) {
        form.useAppletClass = useClass_->GetValue();
        form.appletClass = appletClass_->GetValue().utf8_string();
        form.appletUrl = url_->GetValue().utf8_string();
    }
    if (runningPath_ != nullptr) {
        form.runningPath = runningPath_->GetValue().utf8_string();
        form.directoryIndex = directoryIndex_->GetValue().utf8_string();
    }
    if (launcher_ != nullptr) {
        form.launcher = launcher_->GetValue().utf8_string();
        form.classpath = classpath_->GetValue().utf8_string();
    }
    if (custom_ != nullptr) {
        form.customEdit = custom_->GetValue();
        form.customCommand = form.customEdit ? command_->GetValue().utf8_string() : customText_;
    }
    return form;
}

std::string DlgRunProfile::buildDefaultCommand() const { return runCommandPreview(form(), *profile_); }

void DlgRunProfile::setEditable(bool editable) {
    name_->SetEditable(editable);
    for (wxTextCtrl* edit : {arguments_, directoryIndex_, runningPath_, launcher_, classpath_})
        if (edit != nullptr)
            edit->SetEditable(editable);
    for (wxComboBox* combo : {mainClass_, url_, appletClass_}) {
        if (combo == nullptr)
            continue;
        combo->Enable(editable);
        if (!editable)
            combo->SetValue(wxString());
    }
    for (wxRadioButton* radio : {useUrl_, useClass_})
        if (radio != nullptr)
            radio->Enable(editable);
}

void DlgRunProfile::setKindControlsEnabled(bool enabled) {
    for (wxComboBox* combo : {mainClass_, url_, appletClass_})
        if (combo != nullptr)
            combo->Enable(enabled);
    for (wxRadioButton* radio : {useUrl_, useClass_})
        if (radio != nullptr)
            radio->Enable(enabled);
    for (wxTextCtrl* edit : {arguments_, launcher_, classpath_})
        if (edit != nullptr)
            edit->SetEditable(enabled);
}

void DlgRunProfile::showPage(int index) {
    DlgWizard3::showPage(index);
    if (commandPage_ != nullptr && tabs()->GetCurrentPage() == commandPage_ && !custom_->GetValue())
        command_->SetValue(wxString::FromUTF8(buildDefaultCommand()));
}

void DlgRunProfile::OnCustomEdit() {
    if (custom_->GetValue()) {
        setKindControlsEnabled(false);
        command_->SetEditable(true);
        const bool blank = customText_.find_first_not_of(" \t\r\n") == std::string::npos;
        const std::string offered = blank ? buildDefaultCommand() : customText_;
        command_->SetValue(wxString::FromUTF8(replaceEvery(offered, kDefaultMainClassText, "REPLACE_TO_CLASSNAME")));
        return;
    }
    if (prompter_.ask(loadResourceString(33473), PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
        custom_->SetValue(true);
        return;
    }
    customText_ = command_->GetValue().utf8_string();
    setKindControlsEnabled(true);
    command_->SetEditable(false);
    command_->SetValue(wxString::FromUTF8(buildDefaultCommand()));
}

bool DlgRunProfile::OnOK() {
    if (profile_->isBuiltIn()) {
        endDialog(wxID_OK);
        return true;
    }
    const RunProfileForm values = form();
    if (const std::optional<ProfileProblem> problem = validateRunProfile(values, *profile_)) {
        prompter_.inform(formatResourceString(problem->stringId, {problem->insert}), PromptIcon::Error);
        return false;
    }
    applyRunProfile(values, true, *profile_);
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
