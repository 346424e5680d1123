#pragma once

#include "project/model/AdmRunProfile.h"

// A run profile of an applet project: the applet viewer on a page of the output folder, or on a
// test page written for an applet class.
namespace talvor {

class AdmAptRunProfile : public AdmRunProfile {
public:
    static constexpr const char* kDefaultViewer = "\"[$JAVAHOME]/bin/appletviewer\"";
    static constexpr const char* kNoViewer = "Error: this JDK has no applet viewer; use a JDK 8 profile or a "
                                             "custom viewer command in the run profile";

    explicit AdmAptRunProfile(AdmProject* project) : AdmRunProfile(project) {}

    std::unique_ptr<AdmRunProfile> clone() const override;
    // The custom command (which gets the debugging agent when it starts the Java launcher), or the
    // viewer line, which never does; no command (kNoViewer) when the viewer it names is missing. The
    // test page is written either way.
    RunCommand getCommandLine(bool debug, bool skipClassCheck) const override;

    // The viewer text's arguments with the JDK home placed, then the page: with useClass the test
    // page written for the class pageOrClass (only when generatePage), else the page pageOrClass;
    // either resolved against the output folder, which itself stands in for a missing page.
    static RunCommand getViewerCommand(AdmProject* project, const std::string& viewerText, bool useClass,
                                       const std::string& pageOrClass, bool generatePage);

    const std::string& getAppletUrl() const { return appletUrl_; }
    void setAppletUrl(const std::string& url) { appletUrl_ = url; }
    const std::string& getAppletClass() const { return appletClass_; }
    void setAppletClass(const std::string& appletClass) { appletClass_ = appletClass; }
    const std::string& getViewer() const { return viewer_; }
    void setViewer(const std::string& viewer) { viewer_ = viewer; }
    bool isUsingAppletClass() const { return usingAppletClass_; }
    void setUsingAppletClass(bool usingClass) { usingAppletClass_ = usingClass; }

private:
    std::string appletUrl_;
    std::string appletClass_;
    std::string viewer_ = kDefaultViewer;
    bool usingAppletClass_ = false;
};

} // namespace talvor
