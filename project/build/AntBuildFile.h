#pragma once

#include <optional>
#include <string>
#include <vector>

// The texts of the generated Ant build files: one for each project kind, written into the output
// folder, and the short skeleton the project manager puts into a folder. Values are XML-escaped where
// they are inserted; everything else is the fixed text.
namespace talvor {

struct AntBuildValues {
    std::string name;                         // the project's name
    std::string output;                       // the output folder, as stored
    std::vector<std::string> sourceRoots;     // in list order
    std::vector<std::string> classpath;       // the project's class-path entries, as stored
    bool hasJdk = false;                      // the project has a JDK profile
    std::optional<std::string> mainClass;     // the active run profile's, when that is an application one
    std::string webRoot;                      // web projects
    std::vector<std::string> serverClasspath; // web: the server profile's entries, for the compile only
    std::vector<std::string> libraries;       // web: the project's entries packed into the archive
    std::string classesDir;                   // the simple file: the project's classes folder
    // The options the program's own compile gives javac (the JDK profile's, "-encoding utf8", a
    // custom command's "--release 7"); the javac tasks pass them on ("-g" is their debug="on").
    std::vector<std::string> compilerOptions;
};

std::string applicationBuildXml(const AntBuildValues& values);
std::string appletBuildXml(const AntBuildValues& values);
std::string webBuildXml(const AntBuildValues& values);
// `fileTitle` is the build file's name without extension.
std::string simpleBuildXml(const AntBuildValues& values, const std::string& fileTitle);

} // namespace talvor
