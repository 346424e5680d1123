/*
 * Passes symbol changes straight on to the package pane's outline or to its tree's model, and
 * turns changes of project items into updates of the same two. The symbol calls go through
 * untested, while the item calls first compare the item's project with the one the view shows, so
 * an item of another project changes nothing. A removed source file is reported to the class list
 * directly, but a source folder only asks the tree for a later refresh.
 */
#include "shell/wx/PackagePaneChanges.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanPackageView.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"

namespace talvor {

const LSymbol* PackagePaneChanges::shownPackage() const {
    return pane_.outline().getShownPackage().get();
}

void PackagePaneChanges::symbolChanged(SymbolChangeTarget::Change change, const Delta::SymbolRef& symbol) {
    pane_.outline().symbolChanged(change, symbol);
}

void PackagePaneChanges::packageRemoved(const PackageInfo& package) {
    pane_.packageView().model().removePackage(package);
}

void PackagePaneChanges::changesDropped() {
    pane_.outline().changesDropped();
}

void PackagePaneChanges::itemRemoved(const AdmBase& item) {
    PanPackageView& view = pane_.packageView();
    const auto* custom = dynamic_cast<const AdmCustomFile*>(&item);
    // The project is read through the AdmCustomFile cast, so an item of another kind stops here,
    // as does every item while the view shows no project.
    if (custom == nullptr || view.project() == nullptr || custom->getProject() != view.project())
        return;
    if (dynamic_cast<const AdmFile*>(&item) != nullptr) {
        const int classes = pane_.outline().sourceFileRemoved(item.getPath());
        // A count of zero is still logged; only a negative result stays silent.
        if (classes >= 0)
            TLOG_INFO(logcat::ProjectManager, "package pane: " << item.getPath() << " left the project, "
                                                               << classes << " classes with it");
    } else if (const auto* folder = dynamic_cast<const AdmFolder*>(&item);
               folder != nullptr && folder->getKind() == AdmFolder::kSourceFolder)
        view.refreshPackagesLater();
}

// Only source folders matter here: a file that joined or was renamed passes without effect.
void PackagePaneChanges::itemChanged(const AdmBase& item) {
    PanPackageView& view = pane_.packageView();
    const auto* folder = dynamic_cast<const AdmFolder*>(&item);
    // Folders of the source roots hold the packages; the output's and the web root's do not.
    if (folder != nullptr && folder->getKind() == AdmFolder::kSourceFolder && view.project() != nullptr &&
        folder->getProject() == view.project())
        view.refreshPackagesLater();
}

} // namespace talvor
