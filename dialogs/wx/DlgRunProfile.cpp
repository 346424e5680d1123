/*
 * Edits one run profile in a dialog whose pages depend on the profile's kind. The constructor
 * copies the profile into a RunProfileForm and builds the controls from it; form() later collects
 * the controls back into such a form, which feeds both the command preview and OnOK. The profile
 * is written only in OnOK, after validation, so cancelling leaves it as it was. Class lists are
 * gathered through fill_ while the dialog is already usable, and the applet list is gathered again
 * once the project's sources are read.
 */
#include "dialogs/wx/DlgRunProfile.h"

#include "platform/wx/AccessibleName.h"

#include "classpath/PackageManager.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/PackageIndexTypes.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/MainClassFinder.h"
#include "project/model/ModelPaths.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>

namespace talvor {

namespace {

// Stands as an item in a class list while its search runs. The user can pick it, so fillCombo and
// form() both replace it before it can be taken for a class name.
constexpr const char* kSearching = "(searching...)";

} // namespace

DlgRunProfile::DlgRunProfile(wxWindow* parent, AdmProject& project, AdmRunProfile* profile,
                             UserPrompter& prompter, std::string defaultFolder)
    : DlgWizard3(parent, resourceText(resources::IDS_RUN_PROFILE)), project_(project), profile_(profile),
      prompter_(prompter), defaultFolder_(std::move(defaultFolder)) {
    setHelpTopic("RunProfile.html");
    // Without a profile the dialog edits a new one, which created_ owns; profile_ points at it, so
    // the rest of the code need not tell the cases apart.
    if (profile_ == nullptr) {
        created_ = project.newRunProfile();
        profile_ = created_.get();
    }
    // 0 is an application and also the fallback, 1 an applet and 2 a JSP profile. The kind decides
    // which controls exist; those of the other kinds are not created, so the methods below test a
    // pointer before using it.
    kind_ = dynamic_cast<AdmAptRunProfile*>(profile_) != nullptr   ? 1
            : dynamic_cast<AdmJspRunProfile*>(profile_) != nullptr ? 2
                                                                   : 0;
    const RunProfileForm initial = RunProfileForm::of(*profile_);
    const bool editable = !profile_->isBuiltIn();

    auto* general = new DlgWizardPane(pageParent());
    general->setCaption(resourceText(resources::IDS_GENERAL));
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
        url_ = new wxComboBox(general, 1292, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_DROPDOWN | wxCB_SORT);
        browse_ = new wxButton(general, 314, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        useClass_ = new wxRadioButton(general, 1296, "Applet Class:");
        appletClass_ =
            new wxComboBox(general, 1297, wxString::FromUTF8(initial.appletClass), wxDefaultPosition,
                           wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
        general->placeControlDlu(useUrl_, 4, 22, 76, 14, keep);
        general->placeControlDlu(url_, 80, 22, 184, 14, keep);
        general->placeControlDlu(browse_, 264, 22, 18, 14, keep);
        general->placeControlDlu(useClass_, 4, 40, 76, 14, keep);
        general->placeControlDlu(appletClass_, 80, 40, 204, 14, keep);
        // The lists are read by the choices that enable them.
        AccessibleName::set(*url_, wxControl::RemoveMnemonics(useUrl_->GetLabel()).BeforeLast(':'));
        AccessibleName::labelledBy(*url_, *useUrl_);
        AccessibleName::set(*appletClass_, wxControl::RemoveMnemonics(useClass_->GetLabel()).BeforeLast(':'));
        AccessibleName::labelledBy(*appletClass_, *useClass_);
        readingNote_ =
            new wxStaticText(general, wxID_ANY, resourceText(resources::IDS_READING_PROJECT_SOURCES));
        general->placeControlDlu(readingNote_, 80, 56, 204, 12, keep);
        readingNote_->Hide();
        (initial.useAppletClass ? useClass_ : useUrl_)->SetValue(true);
        // The pages found are added before the profile's own URL is looked up, or that URL could
        // end up in the list twice.
        fillPageCombo(project.getOutputPath());
        // The profile's own page is offered even when it lies elsewhere.
        const wxString url = wxString::FromUTF8(initial.appletUrl);
        // A blank URL is not offered as an item, and the comparison minds case.
        if (!url.Strip(wxString::both).empty() && url_->FindString(url, true) == wxNOT_FOUND)
            url_->Append(url);
        url_->SetValue(url);
        browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    } else {
        general->placeControlDlu(new wxStaticText(general, 1396, "Running Path"), 4, 22, 76, 14, keep);
        runningPath_ = new wxTextCtrl(general, 1393, wxString::FromUTF8(initial.runningPath));
        general->placeControlDlu(runningPath_, 80, 22, 204, 14, keep);
        general->placeControlDlu(new wxStaticText(general, 1397, "Directory Index"), 4, 40, 76, 14, keep);
        directoryIndex_ = new wxTextCtrl(general, 1395, wxString::FromUTF8(initial.directoryIndex));
        general->placeControlDlu(directoryIndex_, 80, 40, 204, 14, keep);
    }
    // Read-only with a reason: the built-in profile is changed through a copy of it.
    if (!editable) {
        auto* why = new wxStaticText(general, wxID_ANY,
                                     wxString::FromUTF8(resourceText(resources::IDS_BUILT_IN_RUN_PROFILE)));
        general->placeControlDlu(why, 4, 64, 280, 40, keep);
        why->Wrap(why->GetSize().GetWidth());
    }
    addPage(general);

    // A JSP profile has no launcher and no command, so commandPage_, custom_ and launcher_ are
    // left unset for it.
    if (kind_ != 2) {
        auto* advanced = new DlgWizardPane(pageParent());
        advanced->setCaption(resourceText(resources::IDS_ADVANCED));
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

        commandPage_ = new CommandPage(pageParent(), 1159, 262, "RunProCom.html", [this] { OnCustomEdit(); });
        command_ = commandPage_->edit();
        custom_ = commandPage_->box();
        addPage(commandPage_);
        // Set before the command is built below, because buildDefaultCommand goes through form(),
        // which reads customText_ while the box is unticked.
        customText_ = initial.customCommand;
        custom_->SetValue(initial.customEdit);
        command_->SetEditable(initial.customEdit && editable);
        custom_->Enable(editable);
        // A custom command is shown as it was stored; otherwise the text is derived from the
        // fields, which all exist by now.
        command_->SetValue(
            wxString::FromUTF8(initial.customEdit ? initial.customCommand : buildDefaultCommand()));
        if (initial.customEdit)
            setKindControlsEnabled(false);
    }
    setEditable(editable);
    // A read-only profile cannot take another class, so no search is started for it.
    if (kind_ == 0 && editable) {
        // The paths are copied into the collector, so it needs neither the project nor the dialog
        // while it runs. The stop flag is handed on to the finder so that a long search can be
        // broken off.
        std::vector<std::string> roots;
        for (const auto& root : project_.getSourceRoots())
            roots.push_back(root->getPath());
        startListFill(mainClass_, {kDefaultMainClassText},
                      [roots = std::move(roots)](const std::atomic<bool>& stop) {
                          return MainClassFinder::allInSources(roots, &stop);
                      });
    } else if (kind_ == 1 && editable) {
        PackageManager& index = project_.getPackageManager();
        // Kept in a member because the same collector runs a second time from sourcesWatched. It
        // refers to the project's package index, which must outlive the fill.
        appletClasses_ = [&index](const std::atomic<bool>&) {
            return PackageIndexTypes(index).ownClassNames();
        };
        startListFill(appletClass_, {}, appletClasses_);
        // The index lacks the classes of the sources not parsed yet: the list offers what is read now and
        // fills again once they are read.
        if (!project_.sourcesRead()) {
            readingNote_->Show();
            // The project is polled by timer until its sources are read; the note stays visible
            // until then.
            sourcesWatch_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sourcesWatched(); });
            sourcesWatch_.Start(kSourcesWatchMs);
        }
    }

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { endDialog(wxID_CANCEL); }, wxID_CANCEL);
    showPage(-1);
}

// The timer and the fill both call back into this dialog and its combos, so they are stopped
// before the members go.
DlgRunProfile::~DlgRunProfile() {
    sourcesWatch_.Stop();
    fill_.cancel();
}

// Puts the fixed entries and the searching item in the list at once, then starts the collector;
// its result replaces the whole list. The callback captures its own copy of the fixed entries,
// since the parameter is gone by the time it runs.
void DlgRunProfile::startListFill(wxComboBox* combo, std::vector<wxString> first,
                                  BackgroundFill::Collect collect) {
    for (const wxString& entry : first)
        combo->Append(entry);
    combo->Append(kSearching);
    fill_.start(std::move(collect), [this, combo, first](std::vector<std::string> found) {
        fillCombo(*combo, first, found);
        // Set for the applet class list too, whatever the name says.
        mainClassesFilled_ = true;
    });
}

// Replaces the items without disturbing what the user has typed. With "Ma" in the field, the
// cursor after it and no item of that name, the text is still "Ma" and the cursor still at 2
// afterwards.
void DlgRunProfile::fillCombo(wxComboBox& combo, const std::vector<wxString>& first,
                              const std::vector<std::string>& found) {
    wxString value = combo.GetValue();
    // The searching text is no real value: it gives way to the first fixed entry, or to an empty
    // field when there is none.
    if (value == kSearching)
        value = first.empty() ? wxString() : first.front();
    long from = 0;
    long to = 0;
    // Text and cursor range are read before Set, which may clear them.
    combo.GetSelection(&from, &to);
    wxArrayString entries;
    for (const wxString& entry : first)
        entries.Add(entry);
    for (const std::string& name : found)
        entries.Add(wxString::FromUTF8(name));
    // Only the items and the text are set: the user may be typing here or in another field.
    combo.Set(entries);
    // The position is looked up rather than counted, as a sorted combo orders the items itself.
    // When no item matches, ChangeValue puts the text back without a text event.
    if (const int chosen = combo.FindString(value, true); chosen != wxNOT_FOUND)
        combo.SetSelection(chosen);
    else if (combo.GetValue() != value)
        combo.ChangeValue(value);
    // Comes last, because choosing an item or changing the text moves the cursor.
    combo.SetSelection(from, to);
}

// Runs on each timer tick and does nothing until the sources are read. It then stops the timer, so
// the second fill is started once, and lowers mainClassesFilled_ until that fill is in.
void DlgRunProfile::sourcesWatched() {
    if (!project_.sourcesRead())
        return;
    sourcesWatch_.Stop();
    readingNote_->Hide();
    mainClassesFilled_ = false;
    fill_.start(appletClasses_, [this](std::vector<std::string> found) {
        fillCombo(*appletClass_, {}, found);
        mainClassesFilled_ = true;
    });
}

void DlgRunProfile::OnBrowse() {
    std::optional<std::string> chosen;
    // When this function is set it takes the place of the file dialog; an empty result counts as a
    // cancel and leaves the URL alone.
    if (chooseHtmlFile) {
        chosen = chooseHtmlFile(defaultFolder_);
    } else {
        // Titled as the field the page goes into ("URL").
        wxString title = useUrl_->GetLabel();
        // EndsWith writes the rest back only on a match: "URL:" becomes "URL", and a label without
        // a colon is kept whole.
        title.EndsWith(":", &title);
        wxFileDialog dialog(this, title, wxString::FromUTF8(defaultFolder_), wxString(),
                            "HTML Files (*.html,*.htm)|*.html;*.htm", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK)
            chosen = dialog.GetPath().utf8_string();
    }
    if (chosen)
        url_->SetValue(wxString::FromUTF8(*chosen));
}

// Lists the HTML pages below the folder by their path relative to it. With /out as the folder,
// /out/docs/Index.HTM is offered as docs/Index.HTM. An empty or absent folder adds nothing.
void DlgRunProfile::fillPageCombo(const std::string& folder) {
    namespace fs = std::filesystem;
    // The error_code overloads keep file system errors from throwing; one that stops the walk
    // leaves the pages found so far in the list.
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    // Links are not followed: a link to "/" or back up the tree would walk far or forever.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->is_symlink(error) || !it->is_regular_file(error))
            continue;
        // Lowered only for the comparison; the entry keeps the spelling on disk.
        const std::string extension = lowerAscii(getFileExtension(it->path().string()));
        if (extension == ".html" || extension == ".htm")
            url_->Append(wxString::FromUTF8(toRelativePath(it->path().string(), folder)));
    }
}

RunProfileForm DlgRunProfile::form() const {
    // Starts from the profile's values, so that fields without a control in this kind of dialog
    // keep what they had.
    RunProfileForm form = RunProfileForm::of(*profile_);
    form.name = name_->GetValue().utf8_string();
    if (mainClass_ != nullptr) {
        form.mainClass = mainClass_->GetValue().utf8_string();
        // OK pressed during the search must not store the searching text. A main class falls back
        // to the default text, an applet class to empty.
        if (form.mainClass == kSearching)
            form.mainClass = kDefaultMainClassText;
    }
    if (arguments_ != nullptr)
        form.arguments = arguments_->GetValue().utf8_string();
    if (useClass_ != nullptr) {
        form.useAppletClass = useClass_->GetValue();
        form.appletClass = appletClass_->GetValue().utf8_string();
        if (form.appletClass == kSearching)
            form.appletClass.clear();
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
        // With the box unticked the remembered custom text is passed on instead of the derived
        // command on show, so it is kept for the next time the box is ticked.
        form.customCommand = form.customEdit ? command_->GetValue().utf8_string() : customText_;
    }
    return form;
}

// Previews what the controls say now, including changes not yet applied to the profile.
std::string DlgRunProfile::buildDefaultCommand() const {
    return runCommandPreview(form(), *profile_);
}

// Text fields become read-only and can still be selected and copied from, while lists, radios and
// the browse button are disabled. A list that is disabled here is emptied as well.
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
    if (browse_ != nullptr)
        browse_->Enable(editable);
}

// Unlike setEditable this leaves the name editable and the lists' texts in place, because the
// values are needed again when the custom command is given up.
void DlgRunProfile::setKindControlsEnabled(bool enabled) {
    for (wxComboBox* combo : {mainClass_, url_, appletClass_})
        if (combo != nullptr)
            combo->Enable(enabled);
    for (wxRadioButton* radio : {useUrl_, useClass_})
        if (radio != nullptr)
            radio->Enable(enabled);
    if (browse_ != nullptr)
        browse_->Enable(enabled);
    for (wxTextCtrl* edit : {arguments_, launcher_, classpath_})
        if (edit != nullptr)
            edit->SetEditable(enabled);
}

void DlgRunProfile::showPage(int index) {
    DlgWizard3::showPage(index);
    // Fields on the other pages may have changed since the command was last shown, so it is
    // derived anew on each visit. A custom command is the user's text and is not overwritten.
    if (commandPage_ != nullptr && tabs()->GetCurrentPage() == commandPage_ && !custom_->GetValue())
        command_->SetValue(wxString::FromUTF8(buildDefaultCommand()));
}

// Called when the custom box changes, so GetValue already gives the new state.
void DlgRunProfile::OnCustomEdit() {
    if (custom_->GetValue()) {
        setKindControlsEnabled(false);
        command_->SetEditable(true);
        // Text made up only of spaces, tabs and line breaks counts as blank, and the derived
        // command is offered in its place.
        const bool blank = customText_.find_first_not_of(" \t\r\n") == std::string::npos;
        const std::string offered = blank ? buildDefaultCommand() : customText_;
        // The default main class text is a prompt and no class name, so in the editable command it
        // becomes a marker that the user is to replace.
        command_->SetValue(
            wxString::FromUTF8(replaceEvery(offered, kDefaultMainClassText, "REPLACE_TO_CLASSNAME")));
        return;
    }
    if (prompter_.ask(loadResourceString(resources::IDS_CONFIRMATION_ARE_YOU_SURE_RESTORE),
                      PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
        // The user kept the custom command: the box is ticked again, and nothing else has been
        // changed yet.
        custom_->SetValue(true);
        return;
    }
    // Remembered before the derived command takes its place in the field, so ticking the box again
    // brings it back.
    customText_ = command_->GetValue().utf8_string();
    setKindControlsEnabled(true);
    command_->SetEditable(false);
    command_->SetValue(wxString::FromUTF8(buildDefaultCommand()));
}

// Returns whether the dialog was closed.
bool DlgRunProfile::OnOK() {
    // A built-in profile is closed without validating or writing: its fields are read-only, and
    // its lists were emptied.
    if (profile_->isBuiltIn()) {
        endDialog(wxID_OK);
        return true;
    }
    const RunProfileForm values = form();
    // On a problem the dialog stays open with the input intact, and the profile has not been
    // touched.
    if (const std::optional<ProfileProblem> problem = validateRunProfile(values, *profile_)) {
        prompter_.inform(problem->text(), PromptIcon::Error);
        return false;
    }
    applyRunProfile(values, true, *profile_);
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
