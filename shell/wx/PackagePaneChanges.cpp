#include "shell/wx/PackagePaneChanges.h"

#include "panes/wx/PanPackageFrame.h"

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

} // namespace talvor
