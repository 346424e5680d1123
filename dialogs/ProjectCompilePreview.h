#pragma once

#include <string>

// The javac command the JDK page shows for a project and a JDK profile, built by the project
// model's own builder, quoted for reading. Only the first few sources are named (with a count of
// the rest), so the preview never needs the argument file a long command uses.
namespace talvor {

class AdmCompiler;
class AdmProject;

class ProjectCompilePreview {
public:
    static constexpr std::size_t kShownSources = 3;

    // Empty when the project has no source root or the command cannot be built.
    static std::string text(const AdmProject& project, const AdmCompiler& jdk);
};

} // namespace talvor
