#pragma once

#include <string>
#include <vector>

namespace talvor {

class MethodInfo;

// The names a method's parameters were declared with, where the model knows them: from source the
// parameters' own; from a class file its MethodParameters attribute (javac -parameters), else the
// local-variable records of its Code attribute (javac -g) at the parameters' slots. One entry per
// parameter, empty where no name is known. Callers hold the database write mutex (a class file's
// Code attribute may be read from its archive).
class ParameterNames {
public:
    static std::vector<std::string> declared(MethodInfo& method);
};

} // namespace talvor
