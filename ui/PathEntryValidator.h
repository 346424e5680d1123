#pragma once

#include "project/model/UserPrompter.h"

#include <string>
#include <string_view>
#include <vector>

// The check of an entry typed into a path list (the project's source folders, the class paths)
// before it joins the list. Problems are reported, and a missing folder offered for creation,
// through the prompter.
namespace talvor {

enum class PathListMode {
    Classpath = 0, // folders and archives
    Sources = 1,   // folders
};

class PathEntryValidator {
public:
    explicit PathEntryValidator(UserPrompter& prompter) : prompter_(prompter) {}

    // Whether the text (trimmed by the caller) may join the list beside the items. An empty text is
    // valid: the entry is then dropped. An absolute path that does not exist is checked first:
    // an impossible one (a component too long, a path through a file, a loop) is refused; in
    // class-path mode a missing archive name (".jar") is reported and kept, another file name
    // (an extension) refused; a missing folder is offered for creation and kept either way. Then the
    // entry collides when it equals an item or holds one (a parent folder of it), compared on whole
    // components and case-sensitively; an entry inside an item's folder is accepted.
    bool validate(std::string_view text, PathListMode mode, const std::vector<std::string>& items);

    // Whether the entry equals an item or is a parent folder of one, on whole components.
    static bool collides(std::string_view entry, const std::vector<std::string>& items);

private:
    UserPrompter& prompter_;
};

} // namespace talvor
