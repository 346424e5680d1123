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

// The names the statements import, and those of their commented alternatives.
void importedNames(std::string_view statements, std::vector<std::string>& names,
                   std::vector<std::string>& alternatives) {
    while (!statements.empty()) {
        const std::size_t end = statements.find('\n');
        const std::string_view line = statements.substr(0, end);
        bool isStatic = false;
        const std::string_view name = importedName(line, isStatic);
        if (!name.empty())
            names.push_back(withoutBlanks(name));
        else if (std::string alternative = commentedImport(line); !alternative.empty())
            alternatives.push_back(std::move(alternative));
        statements = end == std::string_view::npos ? std::string_view() : statements.substr(end + 1);
    }
}

// The statements with each carried line written below the import it belongs to.
std::string withCarriedAlternatives(const std::string& statements, std::string_view lineEnd,
                                    const std::vector<std::pair<std::string, std::string>>& carried) {
    if (carried.empty())
        return statements;
    std::string out;
    std::size_t start = 0;
    while (start < statements.size()) {
        std::size_t end = statements.find(lineEnd, start);
        end = end == std::string::npos ? statements.size() : end + lineEnd.size();
        const std::string_view line = std::string_view(statements).substr(start, end - start);
        out += line;
        bool isStatic = false;
        const std::string name = withoutBlanks(importedName(line, isStatic));
        for (const auto& [import, alternative] : carried)
            if (!isStatic && !name.empty() && import == name)
                out += alternative + std::string(lineEnd);
        start = end;
    }
    return out;
}

std::string withLineEnds(std::string_view crlfText, std::string_view lineEnd) {
    std::string out;
    out.reserve(crlfText.size());
    for (std::size_t i = 0; i < crlfText.size(); ++i) {
        const char c = crlfText[i];
        if (c == '\r' || c == '\n') {
            out += lineEnd;
            if (c == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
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
                                    std::string_view lineEnd) {
    ImportEditPlan plan;
    if (imports.empty()) {
        plan.report_.push_back(loadResourceString(resources::IDS_NO_PACKAGE_IMPORTED));
        return plan;
    }
    plan.report_.push_back(loadResourceString(resources::IDS_ORGANIZE_IMPORTS_DONE));
    if ((flags & kNameMissing) != 0)
        plan.report_.push_back(loadResourceString(resources::IDS_IMPORTS_MAY_BE_MISSING));
    if ((flags & kCandidatesDuplicated) != 0)
        plan.report_.push_back(loadResourceString(resources::IDS_IMPORTS_MAY_BE_DUPLICATED));
    if ((flags & kSyntaxErrors) != 0)
        plan.report_.push_back(loadResourceString(resources::IDS_IMPORTS_KEPT_FOR_ERRORS));

    const std::string statements = withLineEnds(imports, lineEnd);
    std::vector<std::string> written;
    std::vector<std::string> writtenAlternatives;
    importedNames(imports, written, writtenAlternatives);
    const auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (region.hasImports()) {
        const auto lineText = [&text](int line) {
            return text.textRange(text.lineStart(line), text.lineEnd(line));
        };
        // The commented alternatives the command wrote below the last import belong to the block.
        int last = region.lastImportLine;
        while (last + 1 < text.lineCount() && !commentedImport(lineText(last + 1)).empty())
            ++last;
        // Each line of the block: what goes, and the import an alternative belongs to.
        std::vector<bool> goes(static_cast<std::size_t>(last - region.firstImportLine + 1), false);
        const auto at = [&](int line) -> bool {
            return goes[static_cast<std::size_t>(line - region.firstImportLine)];
        };
        std::string importAbove;
        bool importAboveGoes = false;
        std::vector<std::pair<std::string, std::string>> carried; // an import, an alternative's line
        for (int line = region.firstImportLine; line <= last; ++line) {
            const std::string content = lineText(line);
            const std::size_t index = static_cast<std::size_t>(line - region.firstImportLine);
            if (text.lineState(line) == JavaLineState::kImport) {
                bool isStatic = false;
                const std::string bare = withoutBlanks(importedName(content, isStatic));
                // A line the new text writes again goes; one it does not stays when it was kept,
                // and whatever a file with syntax errors imports stays: its model may lack the uses.
                goes[index] = !isStatic && !bare.empty() &&
                              (among(written, bare) || ((flags & kSyntaxErrors) == 0 && !among(kept, bare)));
                importAbove = isStatic ? std::string() : bare;
                importAboveGoes = goes[index];
            } else if (const std::string alternative = commentedImport(content); !alternative.empty()) {
                // An alternative the new text writes again, or one of an import that goes, goes
                // with it: a second run must not leave it behind, away from its import.
                const bool ownImportGoes =
                    importAboveGoes && simpleNameOf(alternative) == simpleNameOf(importAbove);
                goes[index] = among(writtenAlternatives, alternative) || ownImportGoes;
                // Its import written again without it: it is written again below that import.
                if (ownImportGoes && !among(writtenAlternatives, alternative) && among(written, importAbove))
                    carried.emplace_back(importAbove, content);
            } else if (!trim(content).empty()) {
                importAbove.clear();
                importAboveGoes = false;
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
        plan.insertText_ = withCarriedAlternatives(statements, lineEnd, carried);
        return plan;
    }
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
