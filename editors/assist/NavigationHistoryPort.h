#pragma once

#include <string>

namespace talvor {

// Where go to definition records the place it leaves, so that the user can come back to it: the
// frame's navigation history implements it (a recorder that keeps nothing is fine in tools).
class NavigationHistoryPort {
public:
    virtual ~NavigationHistoryPort() = default;
    // The file (its full path, or the title of a document only in memory) and the line (from 0)
    // the user was at.
    virtual void recordPlace(const std::string& path, int line) = 0;
};

} // namespace talvor
