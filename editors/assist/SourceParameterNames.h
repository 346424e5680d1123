#pragma once

#include <string>
#include <vector>

namespace talvor {

class MethodInfo;

// The names a method's parameters were declared with, for tips: those the model knows
// (ParameterNames: source, MethodParameters, local-variable records), and for a JDK class read from
// its modules, whose interfaces and abstract methods carry none, those of the declaration in the
// JDK's source archive (lib/src.zip beside the jmods), as go to definition opens it. One entry per
// parameter, empty where no name is known. The archive's files are parsed once each (a few kept).
// Callers hold the database write mutex.
class SourceParameterNames {
public:
    static std::vector<std::string> of(MethodInfo& method);
    // The JDK home of a class read from "HOME/jmods/MODULE.jmod"; empty for any other entry.
    static std::string jdkHomeOfModule(const std::string& classpathEntry);
};

} // namespace talvor
