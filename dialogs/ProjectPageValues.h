#pragma once

#include <string>
#include <vector>

// What the project properties pages hold, read from their controls: the texts of the General page,
// the lines of the Source and Classpath lists as shown (relative to the project folder or absolute),
// the JDK chosen and, for web projects, the server choice.
namespace talvor {

class AdmCompiler;
class AdmServer;

enum class ProjectPage { General, Source, Classpath, Jdk, WebServer };

struct ProjectPageValues {
    std::string name;
    std::string path;
    std::string outputPath;
    std::string webPath;
    std::vector<std::string> sourceLines;
    std::vector<std::string> classpathLines;
    // The JDK combo's choice; nullptr when nothing is selected.
    AdmCompiler* jdk = nullptr;
    // Web projects: "External Server" (with its address) or a server profile of the registry.
    bool externalServer = false;
    std::string externalServerPath;
    AdmServer* server = nullptr;
};

} // namespace talvor
