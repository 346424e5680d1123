#pragma once

#include "classpath/JarReaderCache.h"
#include "core/RefCount.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/settings/ProfileRegistry.h"
#include "symbols/ClassInfo.h"
#include "symbols/LSymbol.h"
#include "symbols/SourceFileInfo.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace talvor {

class MethodInfo;

// Where "Go To Definition" finds the source that declares a symbol: the source the model already
// knows for its class, a project's source file, the JDK's source archive, or else a stub made from
// the model; and, once that text is parsed, the declaration in it. Opening the text in an editor is
// the caller's: this class never opens a document and never registers an archive's or a stub's
// classes in the database (their models are parsed on their own).
class DefinitionLocator {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    enum class Kind { None, Known, Project, Archive, Stub };

    struct Place {
        Kind kind = Kind::None;
        // Known and Project: the file; Archive: "ARCHIVE!/ENTRY"; Stub: the title it opens under.
        std::string path;
        std::string archive;
        std::string entry;
        AdmFile* item = nullptr; // Project: the workspace item
        // The text to show for Archive (after readSource) and Stub.
        std::string text;
        // Archive: the stub shown when the entry cannot be read (empty in the unnamed package).
        std::string stubText;
        // The title a stub opens under: its file's path in the package folders ("p/Kinds.java").
        std::string stubTitle;
        // The symbol's container prefix and display name (a constructor: its internal name).
        std::string lookupName;
    };

    // The most an archive entry may hold to be shown.
    static constexpr std::size_t kMaxSourceBytes = 8U * 1024U * 1024U;

    // `projects` are searched in order; `jdkHome` names the JDK whose source archive is read.
    DefinitionLocator(std::vector<AdmProject*> projects, std::string jdkHome);

    // The JDK home go to definition reads: the active project's JDK profile's, else the default one's.
    static std::string jdkHome(const AdmProject* active, const ProfileRegistry* profiles);
    // "HOME/lib/src.zip" (module-prefixed entries) when present, else "HOME/src.zip"; empty when
    // neither is a regular file.
    static std::string sourceArchive(const std::string& home, bool& modulePrefixed);

    // Decides the place under the database write lock; reads nothing but the model.
    Place locate(LSymbol& symbol);
    // Outside the lock: reads an Archive place's entry (a missing, unreadable or oversized entry, or
    // a missing archive, turns the place into its stub, or None without one). False for None.
    bool readSource(Place& place);

    // In a model parsed from the place's text: the declaration that stands for `symbol` (a method:
    // the overload with the same parameter types); empty when the text declares none. Callers hold
    // the write lock.
    static SymbolRef findInModel(SourceFileInfo& model, const LSymbol& symbol);
    // Whether a declaration of a parsed text takes the parameter types of `wanted` (a type variable
    // of the text standing for its erasure, as in a class file).
    static bool sameParameters(const MethodInfo& candidate, const MethodInfo& wanted);

private:
    // The module-prefixed entry for a package path ("java/util/Map.java" in "java.base/..."), from a
    // name index built once per archive and modification time.
    std::string prefixedEntry(const std::string& archive, const std::string& path);

    std::vector<AdmProject*> projects_;
    std::string jdkHome_;
    JarReaderCache readers_;
    struct NameIndex {
        std::int64_t modified = 0;
        std::map<std::string, std::string> entries; // path after the module -> whole entry name
    };
    std::mutex indexLock_;
    std::map<std::string, NameIndex> indexes_;
};

} // namespace talvor
