#pragma once

#include "classpath/ClasspathOwner.h"
#include "core/ThreadStopSync.h"
#include "project/build/RunCommand.h"
#include "project/model/AdmClasspath.h"
#include "project/model/AdmContainer.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/AdmSource.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvor {

class PackageManager;

// A project: its ".cpj" file, source roots, class-path entries, output folder, JDK profile and run
// profiles. This base is also the plain project (no kind of its own); the kinds are
// AdmAppProject (0), AdmAptProject (1) and AdmJspProject (2).

class AdmCompiler;
class ProjectParseThreads;
struct ProjectServices;

class AdmProject : public AdmContainer, public ClasspathOwner {
public:
    explicit AdmProject(ProjectServices& services);
    ~AdmProject() override;

    ProjectServices& services() const { return services_; }

    // ---- kind ----
    virtual int getProjectType() const { return 0; }
    // The output folder + "/classes" (+ "/lib"); empty when the project has no output folder.
    virtual std::string getClassesDir() const;
    virtual std::string getLibDir() const;
    // Creates the built-in profile "Run" of the kind and makes it active. The plain project has none.
    virtual void createDefaultRunProfile() {}
    // A new profile of the kind for this project; nullptr for the plain project.
    virtual std::unique_ptr<AdmRunProfile> newRunProfile() { return nullptr; }

    // ---- the file ----
    bool load() override;
    // Writes the sections into the existing file (other content is kept) or creates the file. With
    // saveAs the user chooses the file first. A read-only project is written only by saveAs.
    bool save(bool saveAs) override;
    // A new file with the kind's root and sections; refused when a file is there.
    bool createNew(const std::string& path) override;
    // Moves the project file; never replaces an existing file.
    bool rename(const std::string& newPath) override;

    // Adds the files below the folder to the count the progress of a load is measured against.
    void addToFileCount(const std::string& folder);

    // Stops the project's background work, forgets its packages and lets the folder watcher go of
    // its roots. Once per project; a second call only logs.
    virtual void release();
    // Asks the folder watcher to follow every root folder (done after a load), or to let them go.
    void watchRootFolders();
    void unwatchRootFolders();
    // Starts a background parse of the files below the source roots (then the web root) whose model
    // is older than the file (everyFile: of all of them); false when the project is stopping or no
    // thread could start. UI thread.
    bool createThreadForParsingChildFiles(bool everyFile = false);
    // A file of the project is being edited: its sources are parsed (the outdated ones), once, as the
    // active project's are when the tree shows it, so that what the file uses from the project
    // resolves also while another project is the active one. False when nothing started.
    bool parseForEditing();
    // Every source file that a walk or the folder watcher handed to the background parse has been
    // parsed at least once: what they declare is in the project's index. Any thread.
    bool sourcesRead() const;

    // ---- ClasspathOwner ----
    // The class path gained or lost entries: every file is parsed again, since its names may now
    // resolve differently.
    void parseProjectFiles() override;
    bool isWebProject() const override { return false; }
    String getWebRootPath() const override;

    // ---- folders, roots and entries ----
    // The project file's folder, without a trailing '/'.
    std::string getProjectFolder() const;
    const std::string& getOutputPath() const { return outputPath_; }
    void setOutputPath(const std::string& path);
    const std::vector<std::unique_ptr<AdmSource>>& getSourceRoots() const { return sourceRoots_; }
    AdmSource& addSourceRoot(const std::string& path);
    // A new root at the index (the end when past it).
    AdmSource& insertSourceRoot(std::size_t index, const std::string& path);
    // Moves the root at `from` to `to` (both inside the list; nothing otherwise).
    void moveSourceRoot(std::size_t from, std::size_t to);
    // Removes the root (the watcher lets it go, the tree drops it); false when it is not one of the
    // project's roots.
    bool removeSourceRoot(const AdmSource& root);
    void clearSourceRoots();
    // The file item at `relativePath` ("/java/util/Map.java", as CodeUnit::getSourceRelativePath
    // gives it) below the first source root that holds one (underRoot false: below the project
    // folder, in a source root); nullptr when none does or the path climbs out with "..".
    AdmFile* findSourceFile(const std::string& relativePath, bool underRoot = true) const;
    // The first source root of that path; nullptr when none. Paths compare exactly (Linux names are
    // case-sensitive); a trailing '/' does not count.
    AdmSource* findSourceRoot(const std::string& path) const;
    // The first class-path entry written exactly so; nullptr when none.
    AdmClasspath* findClasspathEntry(const std::string& path) const;
    // The file item of that full path in the first source root that holds an item of the path;
    // nullptr when none does or the item there is a folder.
    AdmFile* findFileByPath(const std::string& fullPath) const;
    // The folder at `relativePath` below the first source root that holds one; nullptr for an
    // empty path or when none does.
    AdmFolder* findSourceFolder(const std::string& relativePath) const;
    // The folder at `relativePath` below the output folder; nullptr for an empty path or none.
    AdmFolder* findOutputFolder(const std::string& relativePath) const;
    // Walks the files of every source root in order (AdmFolder::WalkMode, the classes folder as the
    // walk's text); stops at the first root whose walk fails. A failed walk that is no class check
    // tells the user. UI thread.
    bool walkSourceTrees(int mode, bool throughEditor, bool onlyIfOutdated);
    // Whether the project's workspace has this project as its active one.
    bool isActiveProject() const;
    const std::vector<std::unique_ptr<AdmClasspath>>& getClasspathEntries() const {
        return classpathEntries_;
    }
    AdmClasspath& addClasspathEntry(const std::string& path);
    // A new entry at the index (the end when past it).
    AdmClasspath& insertClasspathEntry(std::size_t index, const std::string& path);
    void moveClasspathEntry(std::size_t from, std::size_t to);
    void clearClasspathEntries();
    // Removes the entry (the tree drops it); false when it is not one of the project's entries.
    bool removeClasspathEntry(const AdmClasspath& entry);
    // The folders the project shows: source roots, the output folder (web projects: the web root).
    virtual std::vector<AdmFolder*> getRootFolders();
    // Fills every root folder from disk; false when one could not be listed.
    bool listRootFolders();
    // Hand the source roots, output folder and class path to the package manager.
    void applySourcePaths();
    void applyClasspath();
    // Every class-path entry resolved against the project folder.
    std::vector<std::string> getResolvedClasspath() const;

    // ---- JDK profile ----
    // The assigned profile, else the default one; nullptr when there is neither.
    AdmCompiler* getCompiler() const;
    AdmCompiler* getAssignedCompiler() const { return compiler_; }
    // The JDK profile name the file gave that no profile has (the default one stands in); empty
    // when it was found.
    const std::string& getUnknownCompilerName() const { return unknownCompilerName_; }
    void setCompiler(AdmCompiler* compiler) { compiler_ = compiler; }
    // The profile a file's reference resolved to, and the name it gave when no profile has it.
    void setCompilerAsRead(AdmCompiler* compiler, const std::string& unknownName) {
        compiler_ = compiler;
        unknownCompilerName_ = unknownName;
    }

    // ---- run profiles ----
    const std::vector<std::unique_ptr<AdmRunProfile>>& getRunProfiles() const { return runProfiles_; }
    AdmRunProfile& addRunProfile(std::unique_ptr<AdmRunProfile> profile);
    // Deletes a profile that is not the built-in one; the built-in one becomes active in its place.
    bool deleteRunProfile(const AdmRunProfile& profile);
    // The active profile, else the first.
    AdmRunProfile* getActiveRunProfile() const;
    // Only profiles of this project's list are taken.
    void setActiveRunProfile(AdmRunProfile* profile);

    // The Java launcher command: exe's arguments and the class-path text with the JDK home and the
    // run class path placed, then the main class and the arguments (split as typed). The run class
    // path is the classes folder (the backup folder with fromBackup), the project's entries and the
    // JDK's entries, joined by ':'.
    RunCommand buildJavaCommand(const std::string& exe, const std::string& classpathText,
                                const std::string& mainClass, const std::string& arguments,
                                bool fromBackup) const;

    // Whether the user allowed deleting below the root folder that lies outside the project folder;
    // asked once per root.
    bool isOutsideRootConfirmed(const std::string& root) const {
        return outsideRootsConfirmed_.contains(root);
    }
    void confirmOutsideRoot(const std::string& root) { outsideRootsConfirmed_.insert(root); }

    // The folder of the last compile's argument file; the previous one is deleted.
    void keepArgumentFolder(const std::string& folder) const;

    // ---- state ----
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    std::uint64_t getFileCount() const { return fileCount_; }
    bool isAvailable() const { return available_; }
    void setAvailable(bool available) { available_ = available; }
    int getDebugging() const { return debugging_; }
    void setDebugging(int debugging) { debugging_ = debugging; }
    AdmContainer* getWorkspace() const { return workspace_; }
    void setWorkspace(AdmContainer* workspace) { workspace_ = workspace; }
    ThreadStopSync& getStopSync() { return *stopSync_; }
    ProjectParseThreads& getParseThreads() { return *parseThreads_; }
    PackageManager& getPackageManager() { return *packageManager_; }
    AdmOutput& getOutput() { return *output_; }

protected:
    // The watcher lets the root go (when it follows it for the project).
    void unwatchRoot(const AdmFolder& root);
    // A watched root moved from oldPath: the watcher follows its new folder instead.
    void rewatchRoot(const AdmFolder& root, const std::string& oldPath);

private:
    // The item of that kind at `relativePath` below the first source root that holds one.
    template <typename Item>
    Item* findBelowRoots(const std::string& relativePath) const;
    // Writes a new file at the path: the root and the sections a new file has.
    bool writeNewFile(const std::string& path, std::string* error) const;

    ProjectServices& services_;
    std::unique_ptr<ThreadStopSync> stopSync_;
    std::unique_ptr<ProjectParseThreads> parseThreads_;
    // A walk over every source file was started (later changes reach the parse one file at a time).
    bool sourcesWalked_ = false;
    std::vector<std::unique_ptr<AdmRunProfile>> runProfiles_;
    std::vector<std::unique_ptr<AdmSource>> sourceRoots_;
    std::vector<std::unique_ptr<AdmClasspath>> classpathEntries_;
    std::string outputPath_;
    // The folders the watcher follows for the project, so that exactly those are let go.
    std::vector<std::string> watchedRoots_;
    bool released_ = false;
    std::uint64_t fileCount_ = 0;
    bool readOnly_ = false;
    AdmCompiler* compiler_ = nullptr;
    std::unique_ptr<PackageManager> packageManager_;
    std::unique_ptr<AdmOutput> output_;
    AdmContainer* workspace_ = nullptr;
    int debugging_ = 0;
    bool available_ = true;
    AdmRunProfile* activeRunProfile_ = nullptr;
    std::string unknownCompilerName_;
    std::set<std::string> outsideRootsConfirmed_;
    mutable std::string argumentFolder_; // a temporary of the last compile, not project state
};

} // namespace talvor
