#pragma once

#include <string>

// Where a view records the place it leaves before a jump (go to definition, an outline or package
// entry), so Back can return to it. The main frame's navigation history implements it.
namespace talvor {

class NavigationPort {
public:
    virtual ~NavigationPort() = default;
    // The document's path and the 0-based line left; -1 for the caret line of the active view.
    virtual void addNavigationEntry(const std::string& path, int line) = 0;
};

} // namespace talvor
