#pragma once

#include <string>
#include <vector>

// The targets of an Ant build file as the Ant view lists them, read through the bounded XML reader.
namespace talvor {

struct AntTarget {
    std::string name;
    int line = 0; // the element's line in the file, from 1
};

struct AntTargetList {
    // The targets read, in document order; after a failure, those before it.
    std::vector<AntTarget> targets;
    // False when the file is missing, unusable, has no "project" root, or a target lacks its name.
    bool valid = false;
    std::string error;
};

class AntTargetReader {
public:
    static AntTargetList read(const std::string& path);
};

} // namespace talvor
