#pragma once

#include "core/String.h"
#include "symbols/SourceFileInfo.h"

#include <string>
#include <vector>

namespace talvor {

class PackageManager;

// The computation behind "Organize Imports": for every simple class name a parsed source file uses,
// the class-file entry of the package index it should import, and the text of the import
// statements. The file's live import lists are only read: code assistance in the file keeps
// seeing its imports until the next parse.
class OrganizeImports {
public:
    // Result bits, combined with OR.
    static constexpr int kNameMissing = 1;          // a name was found nowhere
    static constexpr int kNameNotConsidered = 2;    // a name does not begin with an ASCII capital
    static constexpr int kNoImportNeeded = 4;       // declared in the file, its package or java.lang
    static constexpr int kCandidatesDuplicated = 8; // some name has more than one candidate

    OrganizeImports(SourceFileInfo& file, PackageManager& manager) : file_(file), manager_(manager) {}

    // The import statements the file needs (UTF-8, lines ended by "\r\n"); empty when it needs none.
    int buildMissingImports(std::string& text);
    // The simple names the last buildMissingImports found nowhere (kNameMissing), in the order met.
    const std::vector<std::string>& missingNames() const { return missingNames_; }
    // Decides whether `name` needs an import and records its candidates in `candidates`.
    int addImportCandidates(const String& name, SourceFileInfo::ImportCandidates& candidates);
    // One "import p.C;" line per import text, its first candidate; further candidates of the same
    // name follow commented out and indented by two blanks, for the user to choose from.
    static int buildImportText(const SourceFileInfo::ImportCandidates& candidates, std::string& text);

private:
    // The entries that the names of the file's current imports give for class `cls`, if any.
    void candidatesFromImports(const ClassInfo& cls, const String& name,
                               std::set<CodeUnit::SymbolRef, SourceFileInfo::ClassEntryLess>& found);
    // Every class-file entry of the index visible to this manager whose class bears the name.
    void candidatesFromIndex(const String& name,
                             std::set<CodeUnit::SymbolRef, SourceFileInfo::ClassEntryLess>& found);

    SourceFileInfo& file_;
    PackageManager& manager_;
    std::vector<std::string> missingNames_;
};

} // namespace talvor
