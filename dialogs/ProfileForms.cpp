/*
 * Carries JDK, server and run profiles to and from plain form structs that hold their settings as
 * edited. For each kind, `of` fills a form from a profile, a validate function returns the first
 * problem it meets or nothing, and an apply function writes the form back. The apply functions
 * report no problems, so validation has to come before them. Command previews and the server
 * command checks work on a scratch profile, so the model builds the command while the edited
 * profile stays untouched.
 */
#include "dialogs/ProfileForms.h"

#include "core/JdkDiscovery.h"
#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "dialogs/PathReconcile.h"
#include "dialogs/ProfileListRules.h"
#include "dialogs/ProfileTraits.h"
#include "project/build/JavacCommand.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Typed fields in this code share the trimming rule of profile names, so a field that is checked
// trimmed and stored trimmed has the same text both times.
std::string trimmedEntry(std::string_view text) {
    return ProfileListRules<AdmCompiler, JdkProfileTraits>::trimmedProfileName(text);
}

// With the error_code overload, a lookup that fails, for instance in a folder that may not be
// searched, counts as "does not exist" instead of throwing.
bool pathExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// The status follows symbolic links, so a link to a program passes. Directories usually carry
// execute bits too, hence the regular-file test. One execute bit of owner, group or others is
// enough; whether the current user holds it is not asked.
bool isExecutableFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status))
        return false;
    const fs::perms anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExecute) != fs::perms::none;
}

std::vector<std::string> entryPaths(const ProfileHome& profile) {
    std::vector<std::string> paths;
    for (const auto& entry : profile.getClasspathEntries())
        paths.push_back(entry->getPath());
    return paths;
}

// Relative lines are resolved against `home`, so the profile ends up with absolute paths, without
// blank lines or repeats.
void reconcileClasspath(ProfileHome& profile, const std::vector<std::string>& lines,
                        const std::string& home) {
    const PathReconcilePlan plan = reconcilePaths(entryPaths(profile), lines, home);
    // The list owns its entries; rebuild it in the plan's order so kept entries keep their objects.
    std::vector<std::unique_ptr<AdmClasspath>> entries;
    for (const auto& entry : profile.getClasspathEntries())
        entries.push_back(std::make_unique<AdmClasspath>(nullptr, entry->getPath()));
    applyPathPlan(
        entries, plan, [](const std::string& path) { return std::make_unique<AdmClasspath>(nullptr, path); },
        [](AdmClasspath& entry, const std::string& path) { entry.setPath(path); });
    // The old list is cleared only now, because both the plan and the working entries were drawn
    // from it.
    profile.clearClasspathEntries();
    for (const auto& entry : entries)
        profile.addClasspathEntry(entry->getPath());
}

// The counterpart of reconcileClasspath: lines are shown relative to the home and resolved against
// the form's home when applied, so relative lines follow a home changed in between.
std::vector<std::string> relativeLines(const ProfileHome& profile) {
    std::vector<std::string> lines;
    for (const auto& entry : profile.getClasspathEntries())
        lines.push_back(toRelativePath(entry->getPath(), profile.getHomePath()));
    return lines;
}

// Yields a value only when the whole trimmed text is a number from 1 to 65535. "8080x" is refused
// because parsing stops before the end, "70000" by the range, and a number too large for int by
// the parser's error.
std::optional<int> portNumber(const std::string& text) {
    const std::string port = trimmedEntry(text);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 ||
        value > 65535)
        return std::nullopt;
    return value;
}

// The scratch profile a server form stands for, so its commands expand as the model expands them.
std::unique_ptr<AdmServer> scratchServer(const ServerProfileForm& form, const ProfileRegistry& registry) {
    // The registry picks the class for the form's type, so the expansion that runs is that type's
    // own. The fields set below are copied as they stand in the form.
    std::unique_ptr<AdmServer> scratch = registry.newServer(form.type);
    scratch->setHomePath(form.home);
    scratch->setStartupCommand(form.startup);
    scratch->setShutdownCommand(form.shutdown);
    if (auto* glassFish = dynamic_cast<AdmServerGF*>(scratch.get()))
        glassFish->setDomain(form.domain);
    return scratch;
}

// Only the program, the first argument, is checked; the remaining arguments are not looked at. The
// caller passes the two message ids, so startup and shutdown share this code.
std::optional<ProfileProblem> commandProblem(const CommandSpec& command, unsigned emptyId,
                                             unsigned notExecutableId) {
    if (command.argv.empty() || command.argv.front().empty())
        return ProfileProblem{emptyId, {}};
    const std::string& program = command.argv.front();
    // A name with a slash is taken as a path as it stands; a bare name such as "java" goes through
    // findProgram. An empty result means that nothing was found.
    const std::string found = program.find('/') != std::string::npos ? program : findProgram(program);
    if (found.empty() || !isExecutableFile(found))
        return ProfileProblem{notExecutableId, program};
    return std::nullopt;
}

} // namespace

JdkProfileForm JdkProfileForm::of(const AdmCompiler& profile) {
    JdkProfileForm form;
    form.name = profile.getName();
    form.home = profile.getHomePath();
    form.classpathLines = relativeLines(profile);
    form.customEdit = profile.isCustomEdit();
    form.customCommand = profile.getCustomCommand();
    return form;
}

// Only the class path is taken from the model profile; its name, home and command are not carried
// over. The default line also steps in when the model has an empty class path.
JdkProfileForm JdkProfileForm::blank(const AdmCompiler* model) {
    JdkProfileForm form;
    if (model != nullptr)
        form.classpathLines = relativeLines(*model);
    if (form.classpathLines.empty())
        form.classpathLines = {"./jre/lib/rt.jar"};
    return form;
}

// No value means that the folder is not recognized as a JDK home, which differs from an empty
// list: a recognized home without class archives. Lines are relative to the home the layout
// reports, not to the text passed in.
std::optional<std::vector<std::string>> JdkProfileForm::classpathLinesOf(const std::string& home) {
    const std::optional<JdkLayout> layout = describeJdkHome(trimmedEntry(home));
    if (!layout)
        return std::nullopt;
    std::vector<std::string> lines;
    for (const std::string& archive : layout->classArchives)
        lines.push_back(toRelativePath(archive, layout->home));
    return lines;
}

// Only the name is checked: passing says nothing about whether the home or the class path entries
// exist.
std::optional<ProfileProblem> validateJdkProfile(const JdkProfileForm& form, const AdmCompiler* edited,
                                                 const ProfileRegistry& registry) {
    using Rules = ProfileListRules<AdmCompiler, JdkProfileTraits>;
    const std::string name = trimmedEntry(form.name);
    if (name.empty())
        return ProfileProblem{resources::IDS_ERROR_NAME_CANNOT_BE_NULL, {}};
    if (Rules::nameTaken(registry.compilers(), edited, name))
        return ProfileProblem{resources::IDS_ERROR_NAME_ALREADY_EXISTS, name};
    return std::nullopt;
}

void applyJdkProfile(const JdkProfileForm& form, AdmCompiler& profile) {
    profile.setName(form.name);
    profile.setHomePath(form.home);
    // Resolved against the form's home, so the lines belong to the new home even when the profile
    // had another one before.
    reconcileClasspath(profile, form.classpathLines, form.home);
    profile.setCustomEdit(form.customEdit);
    // With custom editing off, the profile's stored custom command is left alone, and switching it
    // on again can bring it back.
    if (form.customEdit)
        profile.setCustomCommand(form.customCommand);
}

CommandSpec jdkCommandPreview(const JdkProfileForm& form) {
    AdmCompiler scratch;
    JdkProfileForm plain = form;
    // Clearing the flag makes the preview show the command the settings produce, not the one typed
    // by hand; applyJdkProfile then skips the custom text as well.
    plain.customEdit = false;
    applyJdkProfile(plain, scratch);
    CommandSpec spec;
    spec.argv = JavacCommand::profileArguments(scratch);
    // The display text is quoted from the arguments, so `argv` has to be filled first.
    spec.display = spec.quotedForDisplay();
    return spec;
}

std::string ProfileProblem::text() const {
    std::string message = formatResourceString(stringId, {insert});
    // A message without a "%1" has no place for the insert, so the raw resource text is looked up
    // to find out, and the insert is then appended after a colon. A message with "%1" already
    // contains it and is returned as formatted.
    if (!insert.empty() && loadResourceString(stringId).find("%1") == std::string::npos) {
        // "Directory index file not exist." names its file as "...not exist: name", not ".: name".
        while (!message.empty() && (message.back() == '.' || message.back() == ' '))
            message.pop_back();
        message += ": " + insert;
    }
    return message;
}

ServerProfileForm ServerProfileForm::of(const AdmServer& profile) {
    ServerProfileForm form;
    form.type = profile.getServerType();
    form.name = profile.getName();
    form.home = profile.getHomePath();
    form.startup = profile.getStartupCommand();
    form.shutdown = profile.getShutdownCommand();
    form.port = std::to_string(profile.getPort());
    // Paths are shown as stored, unlike the JDK form's relative lines, because applyServerProfile
    // stores the lines as typed. Reading and applying an unchanged form thus keeps relative
    // entries relative.
    form.classpathLines = entryPaths(profile);
    if (const auto* tomcat = dynamic_cast<const AdmServerTC*>(&profile))
        form.instance = tomcat->getInstanceFolder();
    if (const auto* glassFish = dynamic_cast<const AdmServerGF*>(&profile)) {
        form.domain = glassFish->getDomain();
        form.user = glassFish->getAdminUser();
        form.password = glassFish->getAdminPassword();
    }
    return form;
}

// Checks run from the name and home to the port, commands and class path, and the first failure is
// returned. The home comes early because later checks build paths from it.
std::optional<ProfileProblem> validateServerProfile(const ServerProfileForm& form, const AdmServer* edited,
                                                    const ProfileRegistry& registry) {
    using Rules = ProfileListRules<AdmServer, ServerProfileTraits>;
    const std::string name = trimmedEntry(form.name);
    if (name.empty())
        return ProfileProblem{resources::IDS_ERROR_NAME_CANNOT_BE_NULL, {}};
    if (Rules::nameTaken(registry.servers(), edited, name))
        return ProfileProblem{resources::IDS_ERROR_NAME_ALREADY_EXISTS, name};
    if (!pathExists(form.home))
        return ProfileProblem{resources::IDS_ERROR_SERVER_HOME_NOT_VALID, form.home};
    // Two homes are one when their components are (case counts: these are Linux file names).
    const std::string home = normalizedAbsolutePath(form.home, "/");
    // The edited profile is left out, or saving it unchanged would report it as its own duplicate.
    // The type must match too, so servers of different types may share a folder.
    const auto sameHome = [&](const AdmServer& other) {
        return &other != edited && other.getServerType() == form.type &&
               normalizedAbsolutePath(other.getHomePath(), "/") == home;
    };
    if (form.type == AdmServer::kGlassFish) {
        const std::string domain = trimmedEntry(form.domain);
        std::error_code error;
        // The domain must be a single folder name. A slash or ".." would let the joined path leave
        // "domains": "../x" would be looked up directly under the home.
        if (domain.empty() || domain.find('/') != std::string::npos || domain == "." || domain == ".." ||
            !fs::is_directory(home + "/domains/" + domain, error))
            return ProfileProblem{resources::IDS_ERROR_DOMAIN_PATH_NOT_EXIST, home + "/domains/" + domain};
        // One home may serve several profiles as long as their domains differ.
        for (const auto& other : registry.servers()) {
            const auto* glassFish = dynamic_cast<const AdmServerGF*>(other.get());
            if (glassFish != nullptr && sameHome(*other) && glassFish->getDomain() == domain)
                return ProfileProblem{resources::IDS_SERVER_DOMAIN_IS_ALREADY_ADDED, domain};
        }
    }
    if (form.type == AdmServer::kTomcat) {
        const std::string instance = trimmedEntry(form.instance);
        std::error_code error;
        // The instance folder is optional: left empty, the home itself acts as the base and this
        // test is skipped.
        if (!instance.empty() &&
            !fs::is_regular_file(normalizedAbsolutePath(instance, "/") + "/conf/server.xml", error))
            return ProfileProblem{resources::IDS_INSTANCE_FOLDER_NOT_VALID,
                                  instance + " (no conf/server.xml in it)"};
        // Two profiles of one install differ by their bases.
        const std::string base = normalizedAbsolutePath(instance.empty() ? form.home : instance, "/");
        // With home /opt/tc, a profile without an instance has base /opt/tc and one with instance
        // /srv/a has base /srv/a, so both may exist. A second profile with that home and /srv/a is
        // refused.
        for (const auto& other : registry.servers()) {
            const auto* tomcat = dynamic_cast<const AdmServerTC*>(other.get());
            if (tomcat != nullptr && sameHome(*other) &&
                normalizedAbsolutePath(tomcat->basePath(), "/") == base)
                return ProfileProblem{resources::IDS_TOMCAT_SERVER_WITH_THE_SAME, form.home};
        }
    }
    if (!portNumber(form.port))
        return ProfileProblem{resources::IDS_PORT_OUT_OF_RANGE, form.port};
    // Other server types skip the command checks. For these two the expanded commands are tested,
    // since the text in the form need not yet name a real program.
    if (form.type == AdmServer::kTomcat || form.type == AdmServer::kGlassFish) {
        const std::unique_ptr<AdmServer> scratch = scratchServer(form, registry);
        if (auto problem =
                commandProblem(scratch->getStartupCommandExpanded(), resources::IDS_STARTUP_COMMAND_EMPTY,
                               resources::IDS_STARTUP_PROGRAM_NOT_EXECUTABLE))
            return problem;
        if (auto problem =
                commandProblem(scratch->getShutdownCommandExpanded(), resources::IDS_SHUTDOWN_COMMAND_EMPTY,
                               resources::IDS_SHUTDOWN_PROGRAM_NOT_EXECUTABLE))
            return problem;
    }
    for (const std::string& typed : form.classpathLines) {
        const std::string line = trimmedEntry(typed);
        if (line.empty())
            continue;
        // A relative line is looked up under the form's home: "lib/a.jar" with home /opt/tc means
        // /opt/tc/lib/a.jar. An absolute line ignores the home.
        if (!pathExists(normalizedAbsolutePath(line, form.home)))
            return ProfileProblem{
                resources::IDS_INVALID_CLASSPATH,
                line + (line.front() == '/' ? " (no such file)" : " (no such file under " + form.home + ")")};
    }
    return std::nullopt;
}

void applyServerProfile(const ServerProfileForm& form, AdmServer& profile) {
    profile.setName(form.name);
    profile.setHomePath(form.home);
    profile.setStartupCommand(form.startup);
    profile.setShutdownCommand(form.shutdown);
    // The default port only steps in for text that validateServerProfile would have refused, so
    // the profile never receives an out-of-range number from the form.
    profile.setPort(portNumber(form.port).value_or(AdmServer::kDefaultPort));
    // As typed: an entry relative to the home follows the home.
    profile.clearClasspathEntries();
    std::vector<std::string> kept;
    for (const std::string& typed : form.classpathLines) {
        const std::string line = trimmedEntry(typed);
        // Repeats are found by their trimmed text, not by normalized path, so "lib/a.jar" and
        // "./lib/a.jar" both stay. The first one keeps its place.
        if (!line.empty() && std::find(kept.begin(), kept.end(), line) == kept.end())
            kept.push_back(line);
    }
    for (const std::string& line : kept)
        profile.addClasspathEntry(line);
    if (auto* tomcat = dynamic_cast<AdmServerTC*>(&profile))
        tomcat->setInstanceFolder(trimmedEntry(form.instance));
    if (auto* glassFish = dynamic_cast<AdmServerGF*>(&profile)) {
        glassFish->setDomain(trimmedEntry(form.domain));
        glassFish->setAdminUser(form.user);
        glassFish->setAdminPassword(form.password);
    }
}

RunProfileForm RunProfileForm::of(const AdmRunProfile& profile) {
    RunProfileForm form;
    form.name = profile.getName();
    form.classpath = profile.getClasspath();
    form.customEdit = profile.isCustomEdit();
    form.customCommand = profile.getCustomCommand();
    if (const auto* app = dynamic_cast<const AdmAppRunProfile*>(&profile)) {
        // An empty main class is shown as a default text, and applyRunProfile turns "<default>"
        // back into an empty one.
        form.mainClass = app->getMainClass().empty() ? kDefaultMainClassText : app->getMainClass();
        form.arguments = app->getArguments();
        form.launcher = app->getJavaExe();
    } else if (const auto* applet = dynamic_cast<const AdmAptRunProfile*>(&profile)) {
        // Both the page address and the class are read whichever is in use, so the form can show
        // the other one when the user switches.
        form.useAppletClass = applet->isUsingAppletClass();
        form.appletUrl = applet->getAppletUrl();
        form.appletClass = applet->getAppletClass();
        form.launcher = applet->getViewer();
    } else if (const auto* web = dynamic_cast<const AdmJspRunProfile*>(&profile)) {
        form.runningPath = web->getRunningPath();
        form.directoryIndex = web->getDirectoryIndex();
    }
    return form;
}

// The profile is needed for its kind and its project; its stored settings are not checked. The
// name only has to be non-empty here, with no comparison against other profiles.
std::optional<ProfileProblem> validateRunProfile(const RunProfileForm& form, const AdmRunProfile& profile) {
    if (trimmedEntry(form.name).empty())
        return ProfileProblem{resources::IDS_ERROR_PLEASE_ENTER_RUN_PROFILE, {}};
    if (dynamic_cast<const AdmJspRunProfile*>(&profile) != nullptr) {
        const std::string index = trimmedEntry(form.directoryIndex);
        if (index.empty())
            return ProfileProblem{resources::IDS_PLEASE_ENTER_DIRECTORY_INDEX, {}};
        // Without a JSP project the root is empty, and the test below refuses the index before the
        // file system is asked.
        const auto* project = dynamic_cast<const AdmJspProject*>(profile.getProject());
        const std::string root = project != nullptr ? project->webRootPath() : std::string();
        // With root /p/web, "index.jsp" becomes /p/web/index.jsp, while "../a.jsp" folds to
        // /p/a.jsp and falls outside the root. Folding must come before the containment test,
        // which could otherwise see only the leading /p/web.
        const std::string file = normalizedAbsolutePath(index, root);
        // The index is a page of the web root: a ".." that leads out of it names no page.
        if (root.empty() || !isPathWithin(file, normalizedAbsolutePath(root, "/")) ||
            !fs::is_regular_file(file))
            return ProfileProblem{resources::IDS_DIRECTORY_INDEX_FILE_NOT_EXIST, index};
    }
    return std::nullopt;
}

void applyRunProfile(const RunProfileForm& form, bool commandEditable, AdmRunProfile& profile) {
    profile.setName(trimmedEntry(form.name));
    // Web profiles end here: the form's class path, custom command and custom flag are not written
    // to them.
    if (auto* web = dynamic_cast<AdmJspRunProfile*>(&profile)) {
        web->setRunningPath(form.runningPath);
        web->setDirectoryIndex(trimmedEntry(form.directoryIndex));
        return;
    }
    if (auto* app = dynamic_cast<AdmAppRunProfile*>(&profile)) {
        // Compared without regard to case, so "<Default>" also counts. The stored value is then
        // empty, not the placeholder, which would otherwise be taken for a class name.
        app->setMainClass(lowerAscii(trimmedEntry(form.mainClass)) == "<default>"
                              ? std::string()
                              : trimmedEntry(form.mainClass));
        app->setArguments(form.arguments);
        app->setJavaExe(form.launcher);
    } else if (auto* applet = dynamic_cast<AdmAptRunProfile*>(&profile)) {
        applet->setUsingAppletClass(form.useAppletClass);
        // The other choice's text stays as it was, for switching back.
        if (form.useAppletClass)
            applet->setAppletClass(form.appletClass);
        else
            applet->setAppletUrl(form.appletUrl);
        applet->setViewer(form.launcher);
    }
    profile.setClasspath(form.classpath);
    // When the command is not editable, the stored text stays, but the custom flag below is still
    // written from the form.
    if (commandEditable)
        profile.setCustomCommand(form.customCommand);
    profile.setCustomEdit(form.customEdit);
}

std::string runCommandPreview(const RunProfileForm& form, const AdmRunProfile& profile) {
    if (dynamic_cast<const AdmJspRunProfile*>(&profile) != nullptr)
        return {};
    // A clone rather than a new profile, so that its concrete kind and whatever the form does not
    // carry are there when the command is built.
    std::unique_ptr<AdmRunProfile> scratch = profile.clone();
    RunProfileForm plain = form;
    plain.customEdit = false;
    // Passing false leaves the clone's custom text alone; with the flag cleared as well, the
    // command comes from the settings.
    applyRunProfile(plain, false, *scratch);
    const RunCommand command = scratch->getCommandLine(false, false);
    // When no command can be built, the preview shows the reason in its place.
    return command.command ? command.command->quotedForDisplay() : command.error;
}

} // namespace talvor
