#pragma once

#include "classpath/PackageManager.h"
#include "panes/MemoryTreePort.h"
#include "panes/ProjectTreeBuilder.h"
#include "project/FakeDocumentHost.h"
#include "project/ProjectTestBed.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmJspProject.h"
#include "project/workspace/AdmWorkspace.h"

#include <memory>
#include <string>

namespace talvor {

namespace testsupport {

// A workspace "Demo" made at test time, shown in a tree held in memory:
//   alpha (application, active): source roots "src" (folders com/, empty/ holding only an
//     unregistered only.zzz, files A.java, notes.txt, lib.jar) and "missing"; output "out";
//     class-path entry "lib/x.jar"
//   beta (applet): no roots, no output; gamma (web): web root "web" with index.jsp
//   delta: a project file without a build section (broken)
struct PanesTestBed : ProjectTestBed {
    PanesTestBed() {
        services.documents = &documents;
        services.observer = &builder;
        folderRoot.write("ws/alpha/src/com/acme/Main.java", "package com.acme; class Main {}");
        folderRoot.write("ws/alpha/src/A.java", "class A {}");
        folderRoot.write("ws/alpha/src/notes.txt", "notes");
        folderRoot.write("ws/alpha/src/lib.jar", "PK");
        folderRoot.write("ws/alpha/src/empty/only.zzz", "?");
        std::filesystem::create_directories(folder("ws/alpha/out/classes"));
        folderRoot.write("ws/gamma/web/index.jsp", "<html/>");
        folderRoot.write("ws/delta/delta.cpj",
                         "<project version=\"010100\"><target name=\"other\"/></project>");
        workspace = std::make_unique<talvor::AdmWorkspace>(services);
        workspace->setFullPath(folder("ws/Demo.cws"));
        alpha = &add(std::make_unique<talvor::AdmAppProject>(services), "ws/alpha/alpha.cpj");
        alpha->addSourceRoot(folder("ws/alpha/src"));
        alpha->addSourceRoot(folder("ws/alpha/missing"));
        alpha->setOutputPath(folder("ws/alpha/out"));
        alpha->addClasspathEntry(folder("ws/alpha/lib/x.jar"));
        beta = &add(std::make_unique<talvor::AdmAptProject>(services), "ws/beta/beta.cpj");
        auto web = std::make_unique<talvor::AdmJspProject>(services);
        web->setWebRootPath(folder("ws/gamma/web"));
        gamma = &add(std::move(web), "ws/gamma/gamma.cpj");
        auto broken = std::make_unique<talvor::AdmAppProject>(services);
        broken->setFullPath(folder("ws/delta/delta.cpj"));
        std::unique_ptr<talvor::AdmProject> held = std::move(broken);
        delta = held.get();
        workspace->addProject(held, false);
        workspace->setActiveProject(alpha);
        for (const auto& project : workspace->getProjects())
            project->getPackageManager().getCorePackagesReady().set(); // no JDK classes here
    }
    ~PanesTestBed() { builder.refreshTree(nullptr); }

    talvor::AdmProject& add(std::unique_ptr<talvor::AdmProject> project, const std::string& relative) {
        project->setFullPath(folder(relative));
        EXPECT_TRUE(project->createNew(folder(relative))) << relative;
        talvor::AdmProject* raw = project.get();
        std::unique_ptr<talvor::AdmProject> held = std::move(project);
        EXPECT_TRUE(workspace->addProject(held, false));
        return *raw;
    }

    // The node whose text is `text` below `under` (depth first); kNone when there is none.
    talvor::TreePort::Node find(const std::string& text,
                                talvor::TreePort::Node under = talvor::TreePort::kNone) const {
        for (talvor::TreePort::Node child : tree.children(under)) {
            if (tree.text(child) == text)
                return child;
            if (talvor::TreePort::Node found = find(text, child))
                return found;
        }
        return talvor::TreePort::kNone;
    }
    std::string withTmp(std::string text) const {
        for (std::size_t at; (at = text.find(folder())) != std::string::npos;)
            text.replace(at, folder().size(), "@");
        return text;
    }

    FakeDocumentHost documents;
    talvor::MemoryTreePort tree;
    talvor::ProjectTreeBuilder builder{tree, prompter};
    std::unique_ptr<talvor::AdmWorkspace> workspace;
    talvor::AdmProject* alpha = nullptr;
    talvor::AdmProject* beta = nullptr;
    talvor::AdmProject* gamma = nullptr;
    talvor::AdmProject* delta = nullptr;
};

} // namespace testsupport

} // namespace talvor
