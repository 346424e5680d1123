#pragma once

#include "shell/RecentList.h"

namespace platform {
class ProfileStore;
}

// What the application object owns and the main frame works with, handed to the frame at creation.
// Every reference outlives the frame.
namespace talvor {

class CGlobalSetting;
class ProjectModelRoot;
struct ProjectServices;

struct ShellContext {
    CGlobalSetting& settings;
    ProjectModelRoot& model;
    ProjectServices& services;
    platform::ProfileStore& profile;
    RecentList& recentWorkspaces;
    RecentList& recentFiles;
};

} // namespace talvor
