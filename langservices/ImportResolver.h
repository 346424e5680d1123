#pragma once

#include "symbols/ImportDeclaration.h"

namespace talvor {

class PackageManager;
class SourceFileInfo;

// Connects a source file's import clauses to one package index: what each import makes visible
// goes into the file's import lists (SourceFileInfo::onDemandImports and the others), from which
// the file's lookup scopes are built. Runs inside the parse, under the database locks it holds.
class ImportResolver {
public:
    explicit ImportResolver(PackageManager& manager) : manager_(manager) {}

    // Records what the import makes visible; an import whose package or class cannot be found is
    // logged and kept in the file's unresolved imports. A one-part import records nothing.
    void resolveImport(SourceFileInfo& file, const ImportDeclaration& import);

private:
    PackageManager& manager_;
};

} // namespace talvor
