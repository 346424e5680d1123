#pragma once

#include "core/String.h"
#include "langservices/ImportMemberUses.h"
#include "langservices/ImportOverrideWitnesses.h"
#include "symbols/SourceFileInfo.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvor {

class ClassFileNameToInfoMap;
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
    static constexpr int kSyntaxErrors = 16;        // the file has syntax errors: no import may go
    static constexpr int kMemberUnbound = 32;       // an unqualified call binds to nothing

    OrganizeImports(SourceFileInfo& file, PackageManager& manager)
        : file_(file), manager_(manager), overrideWitnesses_(file, manager) {}

    // The import statements the file needs (UTF-8, lines ended by "\r\n"); empty when it needs none.
    int buildMissingImports(std::string& text);
    // The whole command over the file's text (the one its model was parsed from): the statements
    // to write, and in keptImports() the imports already written that must stay because the file
    // may still use them. Adds kSyntaxErrors when the parse reported errors.
    int organize(const std::string& sourceText, std::string& text);
    // The simple names the last buildMissingImports found nowhere (kNameMissing), in the order met.
    const std::vector<std::string>& missingNames() const { return missingNames_; }
    // The names of unqualified calls the last buildMissingImports found nothing to bind to (a method
    // a static import gave, now gone): no class import supplies them. In the order met.
    const std::vector<std::string>& unboundMembers() const { return unboundMembers_; }
    // The first line (from 1) that organize() found syntax errors on, with its text; 0 without.
    int firstSyntaxErrorLine() const { return syntaxLine_; }
    const std::string& firstSyntaxErrorText() const { return syntaxText_; }
    // The simple names the last buildImportText found more than one class for (kCandidatesDuplicated).
    const std::vector<std::string>& duplicatedNames() const { return duplicatedNames_; }
    // The imported names ("a.b.C", "a.b.*") of the file's imports that organize() keeps.
    const std::vector<std::string>& keptImports() const { return keptImports_; }
    // Decides whether `name` needs an import and records its candidates in `candidates`.
    int addImportCandidates(const String& name, SourceFileInfo::ImportCandidates& candidates);
    // One "import p.C;" line per import text: the candidate a Java developer means first (the
    // project's classes, its class path's and java.lang's and java.util's before the rest of the JDK;
    // among those, the one of the package the file's other names come from, then the one the project's
    // other files import most, then java.*, the base module's first, then javax.*, then the project's
    // sources, its class path, the rest of the JDK); further candidates of the same name follow
    // commented out and indented by two blanks.
    int buildImportText(const SourceFileInfo::ImportCandidates& candidates, std::string& text) const;

    // Whether code outside the entry's package may name its class: a public top-level class, or
    // public nested classes of one, in no package of the JDK's internals.
    static bool isAccessible(ClassFileNameToInfoMap& entry);

private:
    using EntrySet = std::set<CodeUnit::SymbolRef, SourceFileInfo::ClassEntryLess>;
    // Whether the name at the node denotes a type declared where it is used (a member class of its
    // class or a supertype, a type parameter) rather than one the file's imports give.
    bool declaredInScope(const NodeRef& node, const String& name);
    // The methods annotated @Override of the class whose only supertype the node names (none
    // elsewhere): the class meant has them all.
    std::set<std::u16string> overriddenThrough(const NodeRef& node) const;
    // Whether the candidate's class (with its supertypes) lacks a method of overridden_.
    bool lacksOverridden(const CodeUnit::SymbolRef& candidate) const;
    // Whether the node, the first part of a dotted name, denotes a variable in scope where it stands
    // (a variable hides a type of the same name there).
    bool namesVariableInScope(const NodeRef& node);
    // The entries that the names of the file's current imports give for class `cls`, if any.
    void candidatesFromImports(const ClassInfo& cls, const String& name, EntrySet& found);
    // Every accessible class-file entry of the index visible to this manager whose class bears the name.
    void candidatesFromIndex(const String& name, EntrySet& found);
    // The public member classes of the project's source files that bear the name: they have no entry
    // of their own in the index.
    void candidatesFromSources(const String& name, EntrySet& found);
    // Of several candidates for a name the file writes with type arguments, those that take some:
    // java.awt.List cannot be the List of List<String>. All of them when none does.
    static void keepGenericCandidates(EntrySet& entries);
    // Of several candidates, those the file's uses of the name allow: an annotation type for a name
    // written as an annotation, another type for one never written so nor in a class literal, and none
    // the file writes
    // qualified elsewhere (it qualifies one class to use another by the simple name). All of them
    // when none is left.
    void keepCandidatesOfItsUses(const String& name, EntrySet& entries) const;
    // Whether the candidate's class has the members the file uses on the name (ImportMemberUses::fits).
    bool fitsUses(const CodeUnit::SymbolRef& candidate, const String& name) const;
    // Of several candidates, those that have the members the file uses on the name; among those the
    // project's own, then the JDK's, before a class path's. All of them when none fits.
    void keepCandidatesThatFit(const String& name, EntrySet& entries) const;
    // Lower first: the order of preference among the candidates of one name.
    static constexpr int kRankLangOrUtil = 0;
    static constexpr int kRankProjectSource = 4;
    int rankOf(const CodeUnit::SymbolRef& entry) const;
    // Lower first, after whether the candidate's package supplies other names of the file: 0 for the
    // project's own classes, those of its class path and the top-level classes of java.util; 1 for the
    // rest of the JDK. A bare
    // name in a library means the library's class before java.security's or a JDK member class.
    static int tierOf(const CodeUnit::SymbolRef& entry, int rank);
    // 0 for the project's own classes, 1 for the JDK's, 2 for a class path's.
    static int originOf(const CodeUnit::SymbolRef& entry, int rank);
    // How close the entry's package lies to the file's own and to those that alone supply its other
    // names: the most leading name parts it shares with one of them (org.junit.runner's Description
    // beside org.junit.runner.notification's names, not org.hamcrest's).
    int nearness(const LSymbol& entry, const std::map<const LSymbol*, int>& packageUse) const;
    // How many of the project's other source files import each class ("a.b.C") by name, those of the
    // file's own package first: among several candidates the one the project already uses is the one
    // meant, and its neighbours know best.
    struct ImportUse {
        int samePackage = 0;
        int project = 0;
    };
    const std::unordered_map<std::u16string, ImportUse>& projectImports() const;
    // The candidates in order of preference; `packageUse`, when given, counts for each package how
    // many of the file's other names it alone supplies: the package a file already draws on comes first.
    std::vector<CodeUnit::SymbolRef> ranked(const EntrySet& entries,
                                            const std::map<const LSymbol*, int>* packageUse = nullptr) const;

    SourceFileInfo& file_;
    PackageManager& manager_;
    std::vector<std::string> missingNames_;
    mutable std::vector<std::string> duplicatedNames_;
    // The names the file writes with type arguments somewhere (List of List<String>).
    std::set<std::u16string> genericNames_;
    // The names the file writes as annotations, and those it writes in class literals ("Name.class").
    std::set<std::u16string> annotationNames_;
    std::set<std::u16string> classLiteralNames_;
    // The qualified names the file writes ("a.b.C"), with each of their leading parts.
    std::set<std::u16string> qualifiedNames_;
    // While a supertype's name is looked up: the methods its class overrides.
    std::set<std::u16string> overridden_;
    // Every class name the file's code writes.
    std::set<std::u16string> usedNames_;
    std::vector<std::string> keptImports_;
    std::vector<std::string> unboundMembers_;
    ImportMemberUses memberUses_;
    ImportOverrideWitnesses overrideWitnesses_;
    int syntaxLine_ = 0;
    std::string syntaxText_;
    mutable std::optional<std::unordered_map<std::u16string, ImportUse>> projectImports_;
};

} // namespace talvor
