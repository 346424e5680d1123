#include "editors/language/ImportEditPlan.h"

#include "core/ResourceStrings.h"
#include "editing/JavaStyler.h"
#include "editing/TextModel.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

namespace {

constexpr int kNameMissing = 1;          // OrganizeImports::kNameMissing
constexpr int kCandidatesDuplicated = 8; // OrganizeImports::kCandidatesDuplicated
constexpr int kSyntaxErrors = 16;        // OrganizeImports::kSyntaxErrors

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// "import a.b.C;" gives "a.b.C", "import a.b.*;" gives "a.b.*"; empty for a line that is no plain
// import statement. `isStatic` tells an "import static" line.
std::string_view importedName(std::string_view line, bool& isStatic) {
    isStatic = false;
    line = trim(line);
    if (!line.starts_with("import") || line.size() < 7 || (line[6] != ' ' && line[6] != '\t'))
        return {};
    line = trim(line.substr(6));
    if (line.starts_with("static") && line.size() > 6 && (line[6] == ' ' || line[6] == '\t')) {
        isStatic = true;
        line = trim(line.substr(6));
    }
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos)
        return {};
    return trim(line.substr(0, semicolon));
}

std::string withoutBlanks(std::string_view name) {
    std::string bare;
    for (char c : name) {
        if (c != ' ' && c != '\t')
            bare += c;
    }
    return bare;
}

// "// import a.b.C;" (a commented alternative, as the command writes them) gives "a.b.C"; empty for
// any other line.
std::string commentedImport(std::string_view line) {
    line = trim(line);
    if (!line.starts_with("//"))
        return {};
    bool isStatic = false;
    const std::string_view name = importedName(line.substr(2), isStatic);
    return isStatic ? std::string() : withoutBlanks(name);
}

std::string_view simpleNameOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// One import statement as written, with the commented alternatives that follow it.
struct ImportEntry {
    std::string name;
    bool isStatic = false;
    std::vector<std::string> alternatives;
};

// The entries of statements written by the computation (one per line, alternatives below their import).
std::vector<ImportEntry> entriesOf(std::string_view statements) {
    std::vector<ImportEntry> entries;
    while (!statements.empty()) {
        const std::size_t end = statements.find('\n');
        const std::string_view line = statements.substr(0, end);
        bool isStatic = false;
        const std::string_view name = importedName(line, isStatic);
        if (!name.empty())
            entries.push_back({withoutBlanks(name), isStatic, {}});
        else if (!commentedImport(line).empty() && !entries.empty())
            entries.back().alternatives.emplace_back(line.ends_with('\r') ? line.substr(0, line.size() - 1)
                                                                          : line);
        statements = end == std::string_view::npos ? std::string_view() : statements.substr(end + 1);
    }
    return entries;
}

// The group of a plain import: its first name part ("java", "org"); java's first, then javax's, then
// the others by name. Static imports come last, in a group of their own.
std::pair<int, std::string> groupOf(const ImportEntry& entry) {
    if (entry.isStatic)
        return {3, ""};
    const std::string first = entry.name.substr(0, entry.name.find('.'));
    return {first == "java" ? 0 : first == "javax" ? 1 : 2, first};
}

// The statements in groups, each sorted by name, one blank line between groups; an entry written
// twice is written once.
std::string groupedText(std::vector<ImportEntry> entries, std::string_view lineEnd) {
    std::stable_sort(entries.begin(), entries.end(), [](const ImportEntry& a, const ImportEntry& b) {
        const auto groupA = groupOf(a);
        const auto groupB = groupOf(b);
        return groupA != groupB ? groupA < groupB : a.name < b.name;
    });
    std::string out;
    const ImportEntry* previous = nullptr;
    for (const ImportEntry& entry : entries) {
        if (previous != nullptr && previous->name == entry.name && previous->isStatic == entry.isStatic)
            continue;
        if (previous != nullptr && groupOf(*previous) != groupOf(entry))
            out += lineEnd;
        out += (entry.isStatic ? "import static " : "import ") + entry.name + ";" + std::string(lineEnd);
        for (const std::string& alternative : entry.alternatives)
            out += alternative + std::string(lineEnd);
        previous = &entry;
    }
    return out;
}

// "A, B and C".
std::string listOfNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

std::string_view ImportEditPlan::lineEndOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\n";
    if (text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

ImportEditPlan ImportEditPlan::make(const TextModel& text, const ImportRegion& region,
                                    std::string_view imports, int flags, const std::vector<std::string>& kept,
                                    std::string_view lineEnd, const Names& names) {
    ImportEditPlan plan;
    // A file with syntax errors: the first line says why names may have gone unseen.
    const std::string syntaxLine =
        (flags & kSyntaxErrors) != 0 && names.syntaxLine > 0
            ? formatResourceString(resources::IDS_IMPORTS_SYNTAX_LINE,
                                   {std::to_string(names.syntaxLine), names.syntaxText})
            : std::string();
    // Every name no import was written for is told, also when nothing is imported.
    const auto reasons = [&] {
        if ((flags & kNameMissing) != 0 && (!names.missing.empty() || names.unbound.empty()))
            plan.report_.push_back(names.missing.empty()
                                       ? loadResourceString(resources::IDS_IMPORTS_MAY_BE_MISSING)
                                       : formatResourceString(resources::IDS_IMPORTS_NAMES_MISSING,
                                                              {listOfNames(names.missing)}));
        if (!names.unbound.empty())
            plan.report_.push_back(
                formatResourceString(resources::IDS_IMPORTS_CALLS_UNBOUND, {listOfNames(names.unbound)}));
    };
    if (imports.empty()) {
        plan.report_.push_back(syntaxLine.empty() ? loadResourceString(resources::IDS_NO_PACKAGE_IMPORTED)
                                                  : syntaxLine);
        reasons();
        return plan;
    }
    plan.report_.push_back(loadResourceString(resources::IDS_ORGANIZE_IMPORTS_DONE));
    reasons();
    if ((flags & kCandidatesDuplicated) != 0) {
        plan.report_.push_back(names.duplicated.empty()
                                   ? loadResourceString(resources::IDS_IMPORTS_MAY_BE_DUPLICATED)
                                   : formatResourceString(resources::IDS_IMPORTS_NAMES_DUPLICATED,
                                                          {listOfNames(names.duplicated)}));
    }
    if ((flags & kSyntaxErrors) != 0) {
        plan.report_.push_back(loadResourceString(resources::IDS_IMPORTS_KEPT_FOR_ERRORS));
        if (!syntaxLine.empty())
            plan.report_.push_back(syntaxLine);
    }

    std::vector<ImportEntry> entries = entriesOf(imports);
    std::vector<std::string> written;
    for (const ImportEntry& entry : entries) {
        if (!entry.isStatic)
            written.push_back(entry.name);
    }
    const auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const auto entryOf = [&entries](const std::string& name) -> ImportEntry* {
        for (ImportEntry& entry : entries) {
            if (!entry.isStatic && entry.name == name)
                return &entry;
        }
        return nullptr;
    };
    if (region.hasImports()) {
        const auto lineText = [&text](int line) {
            return text.textRange(text.lineStart(line), text.lineEnd(line));
        };
        // The commented alternatives the command wrote below the last import belong to the block.
        int last = region.lastImportLine;
        while (last + 1 < text.lineCount() && !commentedImport(lineText(last + 1)).empty())
            ++last;
        // Every import line goes: those that stay (static imports, those the computation kept, all
        // of them in a file with syntax errors) are written again in their groups with the new ones.
        // Comments stay where they are.
        std::vector<bool> goes(static_cast<std::size_t>(last - region.firstImportLine + 1), false);
        const auto at = [&](int line) -> bool {
            return goes[static_cast<std::size_t>(line - region.firstImportLine)];
        };
        std::string importAbove;
        for (int line = region.firstImportLine; line <= last; ++line) {
            const std::string content = lineText(line);
            const std::size_t index = static_cast<std::size_t>(line - region.firstImportLine);
            if (text.lineState(line) == JavaLineState::kImport) {
                bool isStatic = false;
                const std::string bare = withoutBlanks(importedName(content, isStatic));
                goes[index] = !bare.empty();
                importAbove = isStatic ? std::string() : bare;
                if (bare.empty() || among(written, bare))
                    continue;
                if (isStatic || (flags & kSyntaxErrors) != 0 || among(kept, bare)) {
                    entries.push_back({bare, isStatic, {}});
                    if (!isStatic)
                        written.push_back(bare);
                }
            } else if (const std::string alternative = commentedImport(content); !alternative.empty()) {
                // An alternative of the import above goes with it and is written again below it,
                // unless the new text already writes it: a second run must not leave it behind.
                const bool ownImport =
                    !importAbove.empty() && simpleNameOf(alternative) == simpleNameOf(importAbove);
                goes[index] = ownImport;
                ImportEntry* owner = ownImport ? entryOf(importAbove) : nullptr;
                if (owner != nullptr) {
                    const bool again = std::any_of(
                        owner->alternatives.begin(), owner->alternatives.end(),
                        [&](const std::string& line) { return commentedImport(line) == alternative; });
                    if (!again)
                        owner->alternatives.push_back(content);
                }
            } else if (!trim(content).empty()) {
                importAbove.clear();
            }
        }
        // A blank line between lines that go (the gap between two groups of imports) goes too:
        // left alone it would end up below the new statements.
        for (int line = region.firstImportLine + 1; line < last; ++line) {
            if (!trim(lineText(line)).empty())
                continue;
            int above = line - 1;
            while (above > region.firstImportLine && trim(lineText(above)).empty())
                --above;
            int below = line + 1;
            while (below < last && trim(lineText(below)).empty())
                ++below;
            if (at(above) && at(below))
                goes[static_cast<std::size_t>(line - region.firstImportLine)] = true;
        }
        for (int line = last; line >= region.firstImportLine; --line) {
            if (at(line))
                plan.deletedLines_.push_back(line);
        }
        plan.insertLine_ = region.firstImportLine;
        plan.insertText_ = groupedText(std::move(entries), lineEnd);
        return plan;
    }
    const std::string statements = groupedText(std::move(entries), lineEnd);
    const std::string eol(lineEnd);
    if (region.packageLine >= 0 && region.firstBlankAfterPackage > 0) {
        plan.insertLine_ = region.firstBlankAfterPackage;
        plan.insertText_ = eol + statements;
    } else if (region.packageLine >= 0) {
        plan.insertLine_ = region.packageLine + 1;
        plan.insertText_ = eol + statements + eol;
    } else if (region.lastBlankLine >= 0) {
        plan.insertLine_ = region.lastBlankLine;
        plan.insertText_ = eol + statements;
    } else {
        plan.insertLine_ = std::max(region.scanStopLine, 0);
        plan.insertText_ = statements + eol;
    }
    return plan;
}

int ImportEditPlan::apply(TextModel& model) const {
    if (insertText_.empty())
        return -1;
    model.beginUndoGroup();
    for (const int line : deletedLines_) {
        if (line >= model.lineCount())
            continue;
        const int start = model.lineStart(line);
        const int end = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
        model.deleteRange(start, end - start);
    }
    int position = 0;
    std::string inserted = insertText_;
    if (insertLine_ < model.lineCount()) {
        position = model.lineStart(insertLine_);
    } else {
        // The line after the last one: the statements follow the text on a line of their own.
        position = model.length();
        const char last = model.charAt(position - 1);
        if (position > 0 && last != '\n' && last != '\r')
            inserted = std::string(lineEndOf(insertText_)) + inserted;
    }
    model.insertText(position, inserted);
    model.endUndoGroup();
    return position + static_cast<int>(inserted.size());
}

} // namespace talvor
