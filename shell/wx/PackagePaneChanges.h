#pragma once

#include "shell/PackageChangeTarget.h"

// The package pane as the frame's symbol changes reach it: its class list (the pane's outline in
// package mode) and its package tree.
namespace talvor {

class PanPackageFrame;

class PackagePaneChanges : public PackageChangeTarget {
public:
    explicit PackagePaneChanges(PanPackageFrame& pane) : pane_(pane) {}

    const LSymbol* shownPackage() const override;
    void symbolChanged(SymbolChangeTarget::Change change, const Delta::SymbolRef& symbol) override;
    void packageRemoved(const PackageInfo& package) override;
    void changesDropped() override;

private:
    PanPackageFrame& pane_;
};

} // namespace talvor
