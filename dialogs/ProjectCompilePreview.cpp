/*
 * Collects the Java sources below each source root, hands only the first few to JavacCommand and
 * turns the command into text, with a line for those left out.
 */
#include "dialogs/ProjectCompilePreview.h"

#include "project/build/JavacCommand.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmProject.h"

namespace talvor {

std::string ProjectCompilePreview::text(const AdmProject& project, const AdmCompiler& jdk) {
    if (project.getSourceRoots().empty())
        return {};
    std::vector<std::string> sources;
    std::size_t total = 0;
    for (const auto& root : project.getSourceRoots()) {
        for (std::string& source : ProjectBuilder::collectJavaSources(root->getPath())) {
            if (sources.size() < kShownSources)
                sources.push_back(std::move(source));
            // Counts the sources that are not kept too: with five files, three are named and the
            // text ends in "(2 more source files)".
            ++total;
        }
    }
    const CommandSpec command = JavacCommand::build(project, jdk, sources);
    if (command.argv.empty())
        return {};
    std::string shown = command.quotedForDisplay();
    if (total > sources.size())
        shown += "\n(" + std::to_string(total - sources.size()) + " more source files)";
    return shown;
}

} // namespace talvor
