#pragma once

#include <string>

// One bookmark of the workspace: a named line of a file.
namespace talvor {

struct Bookmark {
    std::string name;
    // The file's full path, as stored.
    std::string fileLocation;
    // The line, counted from 1.
    int line = 1;
};

} // namespace talvor
