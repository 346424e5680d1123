#pragma once

#include "support/TextLines.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace testsupport {

// The positions marked in a Java test source. "/*.name*/" is a caret just after a "." (the
// position of the marker itself, as where the user typed the "."); "/*@name*/" stands before a
// name (the position of the character after the marker). Lines and columns count from 1. Other
// comments are no markers.
class SourceMarkers {
public:
    struct Marker {
        std::string name;
        bool caret = false;
        int line = 0;
        int column = 0;
    };

    explicit SourceMarkers(const std::string& text) {
        lines_ = linesOf(text);
        int number = 0;
        for (const std::string& line : lines_) {
            ++number;
            for (std::size_t at = line.find("/*"); at != std::string::npos; at = line.find("/*", at + 2)) {
                const std::size_t end = line.find("*/", at + 2);
                if (end == std::string::npos || end < at + 3 || (line[at + 2] != '.' && line[at + 2] != '@'))
                    continue;
                Marker marker;
                marker.name = line.substr(at + 3, end - at - 3);
                marker.caret = line[at + 2] == '.';
                marker.line = number;
                marker.column = marker.caret ? static_cast<int>(at) + 1 : static_cast<int>(end) + 3;
                markers_.push_back(marker);
            }
        }
    }

    // Every marker, in text order.
    const std::vector<Marker>& all() const { return markers_; }
    // The text's lines without their ends.
    const std::vector<std::string>& lines() const { return lines_; }
    // (line, column) of the caret marker of that name; throws std::out_of_range when there is none.
    std::pair<int, int> caret(const std::string& name) const { return find(name, true); }
    // (line, column) of the name marker of that name; throws std::out_of_range when there is none.
    std::pair<int, int> at(const std::string& name) const { return find(name, false); }

private:
    std::pair<int, int> find(const std::string& name, bool caret) const {
        for (const Marker& marker : markers_) {
            if (marker.caret == caret && marker.name == name)
                return {marker.line, marker.column};
        }
        throw std::out_of_range("no marker " + std::string(caret ? "/*." : "/*@") + name + "*/");
    }

    std::vector<Marker> markers_;
    std::vector<std::string> lines_;
};

} // namespace testsupport

} // namespace talvor
