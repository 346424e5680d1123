#pragma once

#include "core/RefCount.h"

#include <string_view>

namespace talvor {

class SourceFileInfo;

// Which source model a project file gets, by its name's extension: pages (".jsp", ".html", ".htm",
// ".xml", ".asp", ".php") the markup model, ".java" files the Java model, any other file none.
// Letter case does not matter. The project items and their parse threads ask here only.
class SourceModelPicker {
public:
    enum class Kind { None, Java, Markup };

    static Kind kindOf(std::string_view fileName);
    // A new, empty model of the file's kind; null for a file without one.
    static antlr_improved::RefCount<SourceFileInfo> create(std::string_view fileName);
    // The kind of an existing model.
    static Kind kindOfModel(const SourceFileInfo& model);
};

} // namespace talvor
