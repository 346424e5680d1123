/*
 * Shows a project's packages in a tree and turns selections there into class lists in the outline.
 * Selection events, selectPackage and locate lead to clickItem, which tells the library, a package
 * and other items apart and brings a project package's sources up to date before its classes are
 * shown. showProject, clickItem and runCommand take the global symbols write mutex in narrow
 * scopes that end before the outline or a handler is called. Menu commands go through runCommand,
 * and folder changes are gathered into one queued refresh.
 */
#include "panes/wx/PanPackageView.h"

#include "core/ResourceStrings.h"
#include "panes/OutlineCommands.h"
#include "panes/wx/OutlineImages.h"
#include "panes/wx/PanOutlines.h"
#include "platform/SingleLock.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/HelpOpener.h"

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace talvor {

PanPackageView::PanPackageView(wxWindow* parent, PanOutlines& outline, wxWindowID id)
    : wxPanel(parent, id), outline_(outline) {
    tree_ = new PackageManagerTreeCtrl(this, kTreeId, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    AccessibleParts::nameWindow(*tree_, "Packages");
    tree_->AssignImageList(makeOutlineImages(OutlineStrip::PackagePane));
    port_ = std::make_unique<WxTreePort>(*tree_, nullptr);
    // The model works through the port, so the port is made first. Members are destroyed in
    // reverse order of declaration, so the model also goes before the port.
    model_ = std::make_unique<PackageTreeModel>(*port_, loadResourceString(resources::IDS_DEFAULT_PACKAGE),
                                                loadResourceString(resources::IDS_NO_VALID_PACKAGE_SELECTED),
                                                loadResourceString(resources::IDS_NO_ACTIVE_PROJECT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &PanPackageView::onSelected, this);
    tree_->Bind(wxEVT_TREE_ITEM_MENU, &PanPackageView::onItemMenu, this);
    // Before the frame's F1 (Help > Contents), which a key-down of the tree would come after.
    bindHelpKey(*this, "PackageView.html");
}

void PanPackageView::showProject(AdmProject* project) {
    {
        // The inner scope ends the lock before the outline is called.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        model_->showProject(project);
    }
    // An empty reference means no package, so classes of the project shown before do not stay
    // listed.
    outline_.showPackage({});
}

bool PanPackageView::selectPackage(const PackageInfo& package) {
    const TreePort::Node item = model_->findPackageItem(package);
    if (item == TreePort::kNone)
        return false;
    port_->select(item);
    // Called directly, so the classes are shown by the time this returns, whether or not the
    // selection above raised an event.
    clickItem(item);
    return true;
}

void PanPackageView::SetFocus() {
    tree_->SetFocus();
}

bool PanPackageView::locate(const AdmFolder* folder) {
    // With no project item nothing is selected, and the focus stays where it was.
    if (model_->projectItem() == TreePort::kNone)
        return false;
    TreePort::Node item = TreePort::kNone;
    if (folder != nullptr) {
        // The lock covers the lookup alone; clickItem below takes the same mutex itself.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        item = model_->findFolderItem(*folder);
    }
    if (item == TreePort::kNone) {
        port_->select(model_->projectItem());
    } else {
        port_->select(item);
        clickItem(item);
    }
    tree_->SetFocus();
    return true;
}

bool PanPackageView::selectClass(ClassInfo& cls) {
    PackageInfo* package = nullptr;
    {
        // Released before selectPackage, whose clickItem locks this mutex again for a project
        // package.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        package = dynamic_cast<PackageInfo*>(cls.getPackage());
    }
    if (package == nullptr || !selectPackage(*package))
        return false;
    PanClassView& classes = outline_.classView();
    TreePort::Node item = TreePort::kNone;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Searched only after selectPackage, because the class view must already list the package
        // for the class to have an item.
        item = classes.model().findItem(cls);
    }
    if (item == TreePort::kNone)
        return false;
    // Dropping the selection first makes the next call a change of selection even when the class
    // was already selected.
    classes.selectTreeItem(TreePort::kNone);
    classes.selectTreeItem(item);
    return true;
}

void PanPackageView::clickItem(TreePort::Node item) {
    if (item == TreePort::kNone)
        return;
    wxBusyCursor busy;
    if (item == model_->libraryItem()) {
        // Without an own package layer nothing is filled in. Either way the outline keeps what it
        // shows.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (PackageLayer* layer = SymbolsDatabase::global().ownPackageLayer())
            model_->fillLibrary(*layer);
        return;
    }
    // The counted reference keeps the package alive through the parse and the check below, until
    // the outline is given it.
    PackageTreeModel::PackageRef package(model_->packageOf(item));
    if (!package) {
        outline_.showPackage({});
        return;
    }
    // Only packages listed directly under the project are parsed and checked; those under another
    // parent go straight to the outline.
    if (port_->parent(item) == model_->projectItem()) {
        // Outdated files of the package's folders are parsed before its classes are shown.
        std::vector<const AdmFolder*> folders;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            folders = model_->sourceFoldersOf(*package);
        }
        // The folders were gathered under the lock, but the walk runs without it, so the mutex is
        // not held for the whole parse. The list holds plain pointers, so the folders have to
        // outlive this loop.
        for (const AdmFolder* folder : folders)
            const_cast<AdmFolder*>(folder)->walkFiles(AdmFolder::kWalkParse, std::string(), false, true);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Runs after the parse, so that the package is judged by its current files.
        model_->checkPackage(item);
    }
    outline_.showPackage(package);
}

void PanPackageView::runCommand(unsigned command) {
    switch (command) {
    case OutlineCommands::kRefreshPackages: {
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            model_->refreshPackages();
        }
        outline_.clear();
        break;
    }
    case OutlineCommands::kSwitchToProjectManager: {
        const TreePort::Node item = port_->caret();
        // Stays null when the caret is on neither the project nor a package with a source folder;
        // the handler is called with null then.
        const AdmBase* target = nullptr;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            if (item != TreePort::kNone && item == model_->projectItem())
                target = model_->project();
            else if (const PackageInfo* package = model_->packageOf(item))
                for (const AdmFolder* folder : model_->sourceFoldersOf(*package)) {
                    // The first folder listed wins: for a package held by src/a and test/a, in
                    // that order, the target is src/a.
                    target = folder;
                    break;
                }
        }
        if (toProjectManager_)
            toProjectManager_(target);
        break;
    }
    case OutlineCommands::kNewClass:
    case OutlineCommands::kNewInterface:
        if (AdmFolder* target = newTypeTarget(); target != nullptr && newType_)
            newType_(command == OutlineCommands::kNewInterface, *target);
        else
            wxLogStatus("%s: the project has no source folder.",
                        wxString::FromUTF8(loadResourceString(command == OutlineCommands::kNewClass
                                                                  ? resources::IDS_NEW_CLASS
                                                                  : resources::IDS_NEW_INTERFACE)));
        break;
    default:
        break;
    }
}

void PanPackageView::refreshPackagesLater() {
    // Several requests in one event make one pass: if three folders change, the first call sets
    // the flag and the other two return here.
    if (refreshQueued_ || model_->project() == nullptr)
        return;
    refreshQueued_ = true;
    CallAfter([this] {
        // Cleared before the work starts, so a request made during the refresh queues another pass
        // instead of being lost.
        refreshQueued_ = false;
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        model_->refreshPackages();
        if (const auto shown = outline_.getShownPackage();
            shown && model_->findPackageItem(*shown) == TreePort::kNone)
            outline_.clear();
    });
}

AdmFolder* PanPackageView::newTypeTarget() const {
    AdmProject* shown = model_->project();
    if (shown == nullptr)
        return nullptr;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // The caret's package decides first, and the loop returns its first source folder without
        // looking at the others.
        if (const PackageInfo* package = model_->packageOf(port_->caret()))
            for (const AdmFolder* folder : model_->sourceFoldersOf(*package))
                return const_cast<AdmFolder*>(folder);
    }
    // Also reached when the caret's package has no source folder. The project keeps ownership of
    // the root; the caller gets a plain pointer.
    return shown->getSourceRoots().empty() ? nullptr : shown->getSourceRoots().front().get();
}

void PanPackageView::onSelected(wxTreeEvent& event) {
    event.Skip();
    clickItem(WxTreePort::nodeOf(event.GetItem()));
}

void PanPackageView::onItemMenu(wxTreeEvent& event) {
    const TreePort::Node item = WxTreePort::nodeOf(event.GetItem());
    using Kind = OutlineCommands::PackageItemKind;
    Kind kind = Kind::Other;
    {
        // The kind is settled under the lock, which is released before the menu opens and waits
        // for the user.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (item != TreePort::kNone && item == model_->projectItem())
            kind = Kind::Project;
        else if (const PackageInfo* package = model_->packageOf(item))
            kind = model_->sourceFoldersOf(*package).empty() ? Kind::Package : Kind::PackageWithFolder;
    }
    const auto entries = OutlineCommands::packagePaneMenu(kind);
    if (entries.empty())
        return;
    wxMenu menu;
    for (const OutlineCommands::MenuEntry& entry : entries) {
        if (entry.command == 0)
            menu.AppendSeparator();
        else
            menu.Append(CommandBars::windowId(entry.command),
                        wxString::FromUTF8(loadResourceString(entry.label)));
    }
    // The event's point is in the tree's coordinates while the menu opens relative to this panel,
    // so it is converted by way of the screen.
    const int chosen =
        GetPopupMenuSelectionFromUser(menu, ScreenToClient(tree_->ClientToScreen(event.GetPoint())));
    // Maps the chosen window id back to its command. A dismissed menu answers wxID_NONE, which
    // matches no entry, so nothing runs.
    for (const OutlineCommands::MenuEntry& entry : entries) {
        if (entry.command != 0 && CommandBars::windowId(entry.command) == chosen)
            runCommand(entry.command);
    }
}

} // namespace talvor
