#pragma once

#include <functional>
#include <string>

// What a server profile's start and deploy need from the run that asks for them: the server pane
// and its runner, the JDK of the run, and the workspace's queue of follow-up steps.
namespace talvor {

class OutputSink;
class ToolRunner;
struct WorkspaceTask;

struct ServerRunContext {
    OutputSink& panes;
    ToolRunner& runner;
    // The home of the run's JDK: JAVA_HOME of the server's tools; empty leaves it unset.
    std::string javaHome;
    // Appends a step to the workspace's queue (deploy, server ready); empty: nothing is queued.
    std::function<void(const WorkspaceTask&)> queueTask;
};

} // namespace talvor
