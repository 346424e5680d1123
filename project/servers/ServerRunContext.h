#pragma once

#include <string>

// What a server profile's start and deploy use of the program around them: the server pane with its
// runner, the workspace's queue for the steps that follow (deploy, server ready) and the run's JDK.
// Handed in per call; the references outlive the call.
namespace talvor {

class AdmProject;
class OutputSink;
class ToolRunner;
class UserPrompter;
class WorkspaceTaskQueue;

struct ServerRunContext {
    ToolRunner& tools;
    OutputSink& output;
    // The queue the follow-up steps go to; nullptr: nothing follows.
    WorkspaceTaskQueue* tasks = nullptr;
    // The project the run belongs to: the steps queued for it go when it goes.
    AdmProject* project = nullptr;
    // JAVA_HOME of every program the start and the deploy run; empty for none.
    std::string javaHome;
    // Asks for what a start needs and no profile holds (a server's password); nullptr: nobody to
    // ask, and such a start stops.
    UserPrompter* prompter = nullptr;
};

} // namespace talvor
