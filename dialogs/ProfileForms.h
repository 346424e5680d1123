#pragma once

#include "project/build/CommandSpec.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmRunProfile.h"
#include "project/servers/AdmServer.h"
#include "project/settings/ProfileRegistry.h"

#include <optional>
#include <string>
#include <vector>

// What the JDK, server and run profile editors hold while the user types, the checks that run over
// all of it before anything changes, and the one step that then copies it into the profile. A refused
// form leaves the profile as it was.
namespace talvor {

// Why a form was refused: the string id of the message and what it names (for "%1").
struct ProfileProblem {
    unsigned stringId = 0;
    std::string insert;

    bool operator==(const ProfileProblem&) const = default;
    // The message the user reads: the string with the insert for "%1", or after ": " when the
    // string has no place for it, so that every message names what it refuses.
    std::string text() const;
};

struct JdkProfileForm {
    std::string name;
    std::string home;
    std::vector<std::string> classpathLines;
    bool customEdit = false;
    std::string customCommand;

    static JdkProfileForm of(const AdmCompiler& profile);
    // A new profile's form: the class-path lines of `model` (the default profile, made from the JDK this
    // machine has: its jmods since JDK 9), or an old JDK's runtime archive when there is none.
    static JdkProfileForm blank(const AdmCompiler* model = nullptr);
    // The class-path lines the JDK at `home` offers (its runtime archive, jmods or runtime image,
    // relative to the home); nothing when the folder is no JDK home.
    static std::optional<std::vector<std::string>> classpathLinesOf(const std::string& home);
};

struct ServerProfileForm {
    int type = AdmServer::kTomcat;
    std::string name;
    std::string home;
    std::string startup;
    std::string shutdown;
    std::string port = "8080";
    std::string domain;
    std::string user;
    std::string password;
    // Tomcat: the instance folder (CATALINA_BASE); empty for the home.
    std::string instance;
    // The entries as the profile holds them: as the user typed them, relative to the home or not.
    std::vector<std::string> classpathLines;

    // password: the profile's stored password (GlassFish), which the form shows masked.
    static ServerProfileForm of(const AdmServer& profile);
};

struct RunProfileForm {
    std::string name;
    std::string mainClass; // "<default>" for none
    std::string arguments;
    std::string launcher; // the java launcher or the applet viewer
    std::string classpath;
    bool useAppletClass = false;
    std::string appletUrl;
    std::string appletClass;
    std::string runningPath;
    std::string directoryIndex;
    bool customEdit = false;
    std::string customCommand;

    static RunProfileForm of(const AdmRunProfile& profile);
};

// The shown text of an application profile's empty main class.
inline constexpr const char* kDefaultMainClassText = "<default>";

std::optional<ProfileProblem> validateJdkProfile(const JdkProfileForm& form, const AdmCompiler* edited,
                                                 const ProfileRegistry& registry);
void applyJdkProfile(const JdkProfileForm& form, AdmCompiler& profile);
// The compile command the profile contributes, as the build would start it with these inputs.
CommandSpec jdkCommandPreview(const JdkProfileForm& form);

// Name, home, GlassFish domain and duplicates, Tomcat instance folder (a base with conf/server.xml)
// and duplicate home and base, port, the startup command before the shutdown command (each split,
// its placeholders replaced, its program an executable file), and every class-path line an existing
// file or folder (a relative one below the home). Each problem names the input and the path it
// looked at.
std::optional<ProfileProblem> validateServerProfile(const ServerProfileForm& form, const AdmServer* edited,
                                                    const ProfileRegistry& registry);
void applyServerProfile(const ServerProfileForm& form, AdmServer& profile);

// Name; a web profile's directory index must be given and exist below the project's web root.
std::optional<ProfileProblem> validateRunProfile(const RunProfileForm& form, const AdmRunProfile& profile);
// commandEditable: whether the Command page's text was open for editing (only then it is kept).
void applyRunProfile(const RunProfileForm& form, bool commandEditable, AdmRunProfile& profile);
// The command the profile would run with these inputs and no custom command: the model's own builder
// on a scratch copy. Empty for a web profile.
std::string runCommandPreview(const RunProfileForm& form, const AdmRunProfile& profile);

} // namespace talvor
