/*
 * Builds the class or interface page and turns its controls into a ClassSpec. The constructor
 * creates the controls of both variants, hides those that do not apply, fills the folders and
 * packages, and only then binds the events. Later edits of the name, folder, package or supertypes
 * end in validate(), which asks problem() for a reason; problem() in turn reads selectedRoot() and
 * spec(). Rows of the folder list stand for the project's source roots and rows of the interface
 * list for interfaceNames_, both by index, so each pair must stay in step.
 */
#include "dialogs/wx/DlgClassGeneral.h"

#include "core/ResourceStrings.h"
#include "dialogs/NewClassFile.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/PackageBrowserModel.h"
#include "dialogs/TypedSupertype.h"
#include "dialogs/wx/DlgPackageBrowser.h"
#include "platform/wx/AccessibleName.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <algorithm>

namespace talvor {

namespace {

constexpr int kAnchor = 3;

// The folder's packages, depth first, a folder before its subfolders.
void addPackages(const AdmFolder& folder, std::vector<std::string>& names) {
    // The starting folder's own name is not added, only those below it. A root holding a (with a
    // subfolder b) and c gives a, b, c; children that are not folders are skipped.
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get())) {
            names.push_back(sub->getPackageName());
            addPackages(*sub, names);
        }
    }
}

// The source root that holds the folder (the folder itself when it is one).
const AdmSource* rootOf(const AdmFolder& folder) {
    // The folder itself is tested before its parent, so a source root answers itself.
    const AdmBase* item = &folder;
    while (item != nullptr) {
        if (const auto* root = dynamic_cast<const AdmSource*>(item))
            return root;
        // Only an AdmCustomFile leads on to a parent here; anything else ends the walk with
        // nullptr.
        const auto* custom = dynamic_cast<const AdmCustomFile*>(item);
        item = custom != nullptr ? custom->getParent() : nullptr;
    }
    return nullptr;
}

} // namespace

// The target must belong to a project, which is held by reference and so has to outlive the page.
DlgClassGeneral::DlgClassGeneral(wxWindow* parent, bool isInterface, AdmFolder& target,
                                 PackageCatalog* catalog)
    : DlgWizardPane(parent), isInterface_(isInterface), project_(*target.getProject()), catalog_(catalog) {
    setCaption(resourceText(resources::IDS_GENERAL));
    setDescription(resourceText(isInterface ? resources::IDS_CREATE_A_NEW_JAVA_INTERFACE
                                            : resources::IDS_CREATE_A_NEW_JAVA_CLASS));
    setHelpTopic(isInterface ? "CreateInterface.html" : "CreateClass.html");
    auto* nameLabel = new wxStaticText(
        this, 225, resourceText(isInterface ? resources::IDS_INTERFACE_NAME : resources::IDS_CLASS_NAME));
    auto* folderLabel = new wxStaticText(this, 1107, "Source Folder");
    auto* packageLabel = new wxStaticText(this, 1106, "Package");
    auto* extendsLabel = new wxStaticText(this, 1112, "Extends");
    auto* modifiersLabel = new wxStaticText(this, 1226, "Modifiers");
    auto* methodsLabel = new wxStaticText(this, 1227, "Methods");
    name_ = new wxTextCtrl(this, 223);
    folders_ = new ZemitComboBox(this, 1104);
    package_ = new ZemitComboBox(this, 1108, 0);
    auto* browsePackage = new wxButton(this, 1111, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    extends_ = new wxTextCtrl(this, 272);
    auto* browseSuper = new wxButton(this, 1110, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    interfaces_ = new wxListBox(this, 1233);
    auto* add = new wxButton(this, 1234, "Add");
    auto* remove = new wxButton(this, 308, "Remove");
    public_ = new wxCheckBox(this, 259, "Public");
    abstract_ = new wxCheckBox(this, 1222, "Abstract");
    final_ = new wxCheckBox(this, 1223, "Final");
    main_ = new wxCheckBox(this, 1228, "Create public static void main(String[] args)");
    constructors_ = new wxCheckBox(this, 1230, "Create constructors from superclass");
    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(wxColour(180, 0, 0));
    // Public starts ticked in both variants, the other check boxes start clear.
    public_->SetValue(true);
    // The buttons show only "...": read by what they browse. The list of an interface's super
    // interfaces is read by the label beside it.
    AccessibleName::set(*browsePackage, "Browse Packages");
    AccessibleName::set(*browseSuper, "Browse Classes");
    AccessibleName::set(*interfaces_, extendsLabel->GetLabel());

    // Both variants share this area: the problem text starts at 110 and is 22 high, so it ends at
    // 132 of the 136 units.
    setClientSizeDlu(300, 136);
    placeControlDlu(nameLabel, 4, 6, 60, 10, kAnchor);
    placeControlDlu(name_, 64, 4, 232, 12, 7);
    placeControlDlu(folderLabel, 4, 22, 60, 10, kAnchor);
    placeControlDlu(folders_, 64, 20, 232, 12, 7);
    placeControlDlu(packageLabel, 4, 38, 60, 10, kAnchor);
    placeControlDlu(package_, 64, 36, 212, 12, 7);
    placeControlDlu(browsePackage, 280, 36, 16, 12, 6);
    placeControlDlu(extendsLabel, 4, 54, 60, 10, kAnchor);
    // The interface list takes the rows from 52 to 88, which pushes the modifiers down to 94; a
    // class has them at 70.
    if (isInterface) {
        placeControlDlu(interfaces_, 64, 52, 180, 36, 7);
        placeControlDlu(add, 248, 52, 48, 14, 6);
        placeControlDlu(remove, 248, 70, 48, 14, 6);
        placeControlDlu(modifiersLabel, 4, 94, 60, 10, kAnchor);
        placeControlDlu(public_, 64, 94, 60, 10, kAnchor);
        placeControlDlu(problem_, 4, 110, 292, 22, 7);
        // The controls of the other variant exist all the same, so their pointers are valid in
        // either mode; spec() decides by isInterface_ which ones it reads.
        for (wxWindow* hidden : std::initializer_list<wxWindow*>{extends_, browseSuper, abstract_, final_,
                                                                 methodsLabel, main_, constructors_}) {
            hidden->Disable();
            hidden->Hide();
        }
    } else {
        placeControlDlu(extends_, 64, 52, 212, 12, 7);
        placeControlDlu(browseSuper, 280, 52, 16, 12, 6);
        placeControlDlu(modifiersLabel, 4, 70, 60, 10, kAnchor);
        placeControlDlu(public_, 64, 70, 60, 10, kAnchor);
        placeControlDlu(abstract_, 128, 70, 60, 10, kAnchor);
        placeControlDlu(final_, 192, 70, 60, 10, kAnchor);
        placeControlDlu(methodsLabel, 4, 84, 60, 10, kAnchor);
        placeControlDlu(main_, 64, 84, 232, 10, kAnchor);
        placeControlDlu(constructors_, 64, 96, 232, 10, kAnchor);
        placeControlDlu(problem_, 4, 110, 292, 22, 7);
        for (wxWindow* hidden : std::initializer_list<wxWindow*>{interfaces_, add, remove}) {
            hidden->Disable();
            hidden->Hide();
        }
    }

    // Rows are appended in the order of getSourceRoots(), because selectedRoot() uses the row as
    // an index into it. With the roots src and test and a target inside test, row 1 is selected.
    const AdmSource* ownRoot = rootOf(target);
    for (const auto& root : project_.getSourceRoots()) {
        folders_->Append(wxString::FromUTF8(root->getPath()));
        if (root.get() == ownRoot)
            folders_->SetSelection(folders_->GetCount() - 1);
    }
    // A target whose root is not listed falls back to the first row. Without any roots nothing is
    // selected and selectedRoot() answers nullptr.
    if (folders_->GetSelection() < 0 && !folders_->IsListEmpty())
        folders_->SetSelection(0);
    // The folder handler is not bound yet, so the packages are filled by a direct call. It must
    // come before the target's package is set, since it empties the box first.
    onSourceFolderChanged();
    package_->SetValue(wxString::FromUTF8(target.getPackageName()));

    // Bound only after the fields are filled, so the setup above does not run a check for each
    // value it sets. The package box needs two events: one for typing, one for picking from its
    // list.
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { validate(); });
    package_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { validate(); });
    package_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { validate(); });
    extends_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { validate(); });
    // The packages are rebuilt before the check, because problem() reads the package box.
    folders_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        onSourceFolderChanged();
        validate();
    });
    browsePackage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onBrowsePackage(); });
    browseSuper->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onBrowseSuperclass(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onAddInterface(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onRemoveInterface(); });
    // Abstract and Final exclude each other.
    abstract_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (abstract_->GetValue())
            final_->SetValue(false);
    });
    final_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (final_->GetValue())
            abstract_->SetValue(false);
    });
    // No report function is set at this point, so this first check only fills the problem text.
    // Whoever calls setOnValidity() afterwards must call validate() to learn the current state.
    validate();
}

// Maps the chosen row to the root at the same index; the project keeps ownership. With two roots,
// rows 0 and 1 are valid, while -1 (no selection) and 2 give nullptr.
AdmSource* DlgClassGeneral::selectedRoot() const {
    const int row = folders_->GetSelection();
    const auto& roots = project_.getSourceRoots();
    return row >= 0 && static_cast<std::size_t>(row) < roots.size() ? roots[row].get() : nullptr;
}

// The box is emptied before the root is looked up, so packages of the former folder do not remain
// when no root is selected.
void DlgClassGeneral::onSourceFolderChanged() {
    package_->Clear();
    const AdmSource* root = selectedRoot();
    if (root == nullptr)
        return;
    std::vector<std::string> names;
    addPackages(*root, names);
    for (const std::string& name : names)
        package_->Append(wxString::FromUTF8(name));
}

// The texts are taken as typed, without trimming. For an interface the class-only fields keep
// ClassSpec's defaults, and for a class the interface list is left out.
ClassSpec DlgClassGeneral::spec() const {
    ClassSpec spec;
    spec.isInterface = isInterface_;
    spec.name = name_->GetValue().utf8_string();
    spec.packageName = package_->GetValue().utf8_string();
    if (isInterface_) {
        spec.interfaces = interfaceNames_;
    } else {
        spec.extendsName = extends_->GetValue().utf8_string();
        spec.isAbstract = abstract_->GetValue();
        spec.isFinal = final_->GetValue();
        spec.createMain = main_->GetValue();
        spec.superclassConstructors = constructors_->GetValue();
    }
    spec.isPublic = public_->GetValue();
    return spec;
}

// The superclass text is checked first, so its message wins over those of NewClassFile. An empty
// Extends field passes, and a missing source root is handed on as an empty path.
std::string DlgClassGeneral::problem() const {
    const AdmSource* root = selectedRoot();
    const ClassSpec chosen = spec();
    if (!chosen.extendsName.empty() && !TypedSupertype::parse(chosen.extendsName))
        return "\"" + chosen.extendsName + "\" is not a class name.";
    return NewClassFile::problemWith(root != nullptr ? root->getPath() : std::string(), chosen);
}

// An empty reason also clears the message of an earlier check. The wizard receives true exactly
// when there is no reason.
void DlgClassGeneral::validate() {
    const std::string reason = problem();
    problem_->SetLabel(wxString::FromUTF8(reason));
    if (report_)
        report_(reason.empty());
}

// Answers the preset when the dialog is cancelled, so a caller can write the result back into its
// field without asking how the dialog ended. A function set with setBrowser() takes the dialog's
// place entirely.
std::string DlgClassGeneral::browse(int mode, const std::string& preset, std::vector<std::string>* list) {
    if (browse_)
        return browse_(mode, preset, list);
    DlgPackageBrowser browser(this, catalog_, mode, preset, list);
    browser.setReading(reading_);
    if (browser.ShowModal() != wxID_OK)
        return preset;
    return browser.getSelection();
}

// Setting the text raises the field's text event, which runs validate(), so no call is needed
// here.
void DlgClassGeneral::onBrowseSuperclass() {
    extends_->SetValue(wxString::FromUTF8(
        browse(PackageBrowserModel::kClassMode, extends_->GetValue().utf8_string(), nullptr)));
}

void DlgClassGeneral::onBrowsePackage() {
    package_->SetValue(wxString::FromUTF8(
        browse(PackageBrowserModel::kPackageMode, package_->GetValue().utf8_string(), nullptr)));
}

// The browser works on interfaceNames_ directly, so its returned string is dropped. The list box
// is then rebuilt from the vector, which keeps row and index equal for onRemoveInterface().
void DlgClassGeneral::onAddInterface() {
    browse(PackageBrowserModel::kInterfaceMode, std::string(), &interfaceNames_);
    interfaces_->Clear();
    for (const std::string& name : interfaceNames_)
        interfaces_->Append(wxString::FromUTF8(name));
    validate();
}

void DlgClassGeneral::onRemoveInterface() {
    const int row = interfaces_->GetSelection();
    // wxNOT_FOUND is negative and must be ruled out before the cast to an unsigned type.
    if (row == wxNOT_FOUND || static_cast<std::size_t>(row) >= interfaceNames_.size())
        return;
    // The same index is removed on both sides: from A, B, C, row 1 leaves A, C in the vector and
    // in the list box.
    interfaceNames_.erase(interfaceNames_.begin() + row);
    interfaces_->Delete(static_cast<unsigned>(row));
    validate();
}

} // namespace talvor
