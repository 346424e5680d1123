#pragma once

#include "shell/PackageChangeTarget.h"

// The package pane as the frame's symbol changes and the project model's item changes reach it: its
// class list (the pane's outline in package mode) and its package tree.
namespace talvor {

class AdmBase;
class PanPackageFrame;

class PackagePaneChanges : public PackageChangeTarget {
public:
    explicit PackagePaneChanges(PanPackageFrame& pane) : pane_(pane) {}

    const LSymbol* shownPackage() const override;
    void symbolChanged(SymbolChangeTarget::Change change, const Delta::SymbolRef& symbol) override;
    void packageRemoved(const PackageInfo& package) override;
    void changesDropped() override;

    // An item of the model is about to go, or joined or was renamed: the shown project's class list
    // and packages follow (a file deleted, a folder renamed outside or in the tree).
    void itemRemoved(const AdmBase& item);
    void itemChanged(const AdmBase& item);

private:
    PanPackageFrame& pane_;
};

} // namespace talvor
