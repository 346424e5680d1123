#pragma once

#include "shell/RecentList.h"

namespace talvor::platform {
class ProfileStore;
class UiPoster;
} // namespace talvor::platform

// What the application object owns and the main frame works with, handed to the frame at creation.
// Every reference outlives the frame.
namespace talvor {

class CGlobalSetting;
class CommandRegistry;
class OpenDocumentRegistry;
class ProjectTools;
class ProjectModelRoot;
class UserPrompter;
struct ProjectServices;

struct ShellContext {
    CGlobalSetting& settings;
    ProjectModelRoot& model;
    ProjectServices& services;
    platform::ProfileStore& profile;
    RecentList& recentWorkspaces;
    RecentList& recentFiles;
    CommandRegistry& commands;
    OpenDocumentRegistry& documents;
    UserPrompter& prompter;
    platform::UiPoster& ui;
    ProjectTools& tools;

    // The services, the documents and the builder keep their own copies of some settings: they
    // take them again, at the start and whenever the options change.
    void takeSettings() const;
};

} // namespace talvor
