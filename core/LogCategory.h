#pragma once

#include <array>
#include <string>

// The fixed categories of the log: every statement names one, and a category switched off writes nothing.
namespace talvor {

struct LogCategory {
    std::string name;
    bool enabled = true;
};

// The thirty categories, alive for the whole process.
namespace logcat {
extern LogCategory CoreConsistency;
extern LogCategory RefreshIdentifiedClasses;
extern LogCategory ScanClassDirectories;
extern LogCategory LoadClasses;
extern LogCategory ClassFileReader;
extern LogCategory ParseJavaCode;
extern LogCategory CheckErrorCode;
extern LogCategory AuxiliaryCoreLogic;
extern LogCategory CodeUnitsIntegrity;
extern LogCategory Unspecified;
extern LogCategory SenseCodeLogic;
extern LogCategory SuggestCompletionLogic;
extern LogCategory UserTriggerCodeSensing;
extern LogCategory ProgramTriggerCodeSensing;
extern LogCategory SaveFile;
extern LogCategory LoadFile;
extern LogCategory ThreadSync;
extern LogCategory GuiConsistency;
extern LogCategory JavaDebugger;
extern LogCategory JavaEditor;
extern LogCategory ProjectManager;
extern LogCategory ClassView;
extern LogCategory PackageView;
extern LogCategory ProjectMaintenance;
extern LogCategory GotoDefinition;
extern LogCategory OrganizeImport;
extern LogCategory GenerateGetterSetter;
extern LogCategory GenerateImplementationStubs;
extern LogCategory ParseJspCode;
extern LogCategory ParseHtmlCode;

// All of them, in the order above.
const std::array<LogCategory*, 30>& all();
} // namespace logcat

} // namespace talvor
