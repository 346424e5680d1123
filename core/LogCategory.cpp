/*
 * Defines the log's category objects and the list that walks them. Log statements refer to these
 * same objects, so switching enabled, directly or through all(), takes effect at the next
 * statement that checks it. The logger reads enabled to decide whether a statement runs and writes
 * name into the head of the line.
 */
#include "core/LogCategory.h"

namespace talvor::logcat {

// These objects hold strings and may be built at run time during static initialization. A
// statement run earlier than that is still harmless: logStatementEnabled tests the threshold
// first, finds the logger stopped and doesn't look at the category.
LogCategory CoreConsistency{"CoreConsistency", true};
LogCategory RefreshIdentifiedClasses{"RefreshIdentifiedClasses", true};
LogCategory ScanClassDirectories{"ScanClassDirectories", true};
LogCategory LoadClasses{"LoadClasses", true};
LogCategory ClassFileReader{"ClassFileReader", true};
LogCategory ParseJavaCode{"ParseJavaCode", true};
LogCategory CheckErrorCode{"CheckErrorCode", true};
LogCategory AuxiliaryCoreLogic{"AuxiliaryCoreLogic", true};
// Too chatty for everyday runs.
LogCategory CodeUnitsIntegrity{"CodeUnitsIntegrity", false};
// An ordinary category with a name of its own, so its lines carry "Unspecified: " like the others;
// the head without a category comes only from an empty name.
LogCategory Unspecified{"Unspecified", true};
LogCategory SenseCodeLogic{"SenseCodeLogic", true};
LogCategory SuggestCompletionLogic{"SuggestCompletionLogic", true};
LogCategory UserTriggerCodeSensing{"UserTriggerCodeSensing", true};
LogCategory ProgramTriggerCodeSensing{"ProgramTriggerCodeSensing", true};
// The name is text for the log and nothing looks a category up by it here; a warning under this
// one has "SaveFile: WARNING: " before its message.
LogCategory SaveFile{"SaveFile", true};
LogCategory LoadFile{"LoadFile", true};
LogCategory ThreadSync{"ThreadSync", true};
LogCategory GuiConsistency{"GuiConsistency", true};
LogCategory JavaDebugger{"JavaDebugger", true};
LogCategory JavaEditor{"JavaEditor", true};
LogCategory ProjectManager{"ProjectManager", true};
LogCategory ClassView{"ClassView", true};
LogCategory PackageView{"PackageView", true};
LogCategory ProjectMaintenance{"ProjectMaintenance", true};
LogCategory GotoDefinition{"GotoDefinition", true};
LogCategory OrganizeImport{"OrganizeImport", true};
LogCategory GenerateGetterSetter{"GenerateGetterSetter", true};
LogCategory GenerateImplementationStubs{"GenerateImplementationStubs", true};
LogCategory ParseJspCode{"ParseJspCode", true};
LogCategory ParseHtmlCode{"ParseHtmlCode", true};

// A new category needs its definition above, its extern line in the header, an entry here and a
// larger array size in the header and in both places below. With too many entries the array
// doesn't compile, but with too few it does, and the places left over at the end are null
// pointers.
const std::array<LogCategory*, 30>& all() {
    // Holds addresses, not copies, so the list and the named objects can't drift apart.
    static const std::array<LogCategory*, 30> categories{&CoreConsistency,
                                                         &RefreshIdentifiedClasses,
                                                         &ScanClassDirectories,
                                                         &LoadClasses,
                                                         &ClassFileReader,
                                                         &ParseJavaCode,
                                                         &CheckErrorCode,
                                                         &AuxiliaryCoreLogic,
                                                         &CodeUnitsIntegrity,
                                                         &Unspecified,
                                                         &SenseCodeLogic,
                                                         &SuggestCompletionLogic,
                                                         &UserTriggerCodeSensing,
                                                         &ProgramTriggerCodeSensing,
                                                         &SaveFile,
                                                         &LoadFile,
                                                         &ThreadSync,
                                                         &GuiConsistency,
                                                         &JavaDebugger,
                                                         &JavaEditor,
                                                         &ProjectManager,
                                                         &ClassView,
                                                         &PackageView,
                                                         &ProjectMaintenance,
                                                         &GotoDefinition,
                                                         &OrganizeImport,
                                                         &GenerateGetterSetter,
                                                         &GenerateImplementationStubs,
                                                         &ParseJspCode,
                                                         &ParseHtmlCode};
    // The const covers the array and its pointers, not the categories: all()[8]->enabled = true
    // switches CodeUnitsIntegrity on.
    return categories;
}

} // namespace talvor::logcat
