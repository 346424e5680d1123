#include "editors/language/EnclosingMethod.h"

#include "editing/TextModel.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace talvor {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Java text token by token: blanks and comments between tokens, a literal or a word one token, any
// other character one token of its own.
class Tokens {
public:
    Tokens(std::string_view text, std::size_t from) : text_(text), position_(from) {}

    // The next token; false at the end of the text. docComment() is the start of the last
    // documentation comment passed on the way to it (kNone when none).
    bool next() {
        docComment_ = kNone;
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                ++position_;
            } else if (text_.compare(position_, 2, "//") == 0) {
                const std::size_t end = text_.find_first_of("\r\n", position_);
                position_ = end == kNone ? text_.size() : end;
            } else if (text_.compare(position_, 2, "/*") == 0) {
                // "/**/" is an empty comment, not a documentation one.
                if (text_.compare(position_, 3, "/**") == 0 && text_.compare(position_, 4, "/**/") != 0)
                    docComment_ = position_;
                const std::size_t end = text_.find("*/", position_ + 2);
                position_ = end == kNone ? text_.size() : end + 2;
            } else {
                break;
            }
        }
        if (position_ >= text_.size())
            return false;
        start_ = position_;
        const char c = text_[position_];
        if (c == '"' || c == '\'') {
            ++position_;
            while (position_ < text_.size() && text_[position_] != c && text_[position_] != '\n') {
                position_ += text_[position_] == '\\' ? 2 : 1;
            }
            position_ = std::min(position_ + 1, text_.size());
        } else if (isWordCharacter(c)) {
            while (position_ < text_.size() && isWordCharacter(text_[position_]))
                ++position_;
        } else {
            ++position_;
        }
        return true;
    }

    std::size_t start() const { return start_; }
    std::size_t end() const { return position_; }
    char first() const { return text_[start_]; }
    std::size_t docComment() const { return docComment_; }

private:
    static bool isWordCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
               (static_cast<unsigned char>(c) & 0x80) != 0;
    }

    std::string_view text_;
    std::size_t position_;
    std::size_t start_ = 0;
    std::size_t docComment_ = kNone;
};

bool opens(char c) {
    return c == '{' || c == '(' || c == '[';
}

bool closes(char c) {
    return c == '}' || c == ')' || c == ']';
}

// A model position (line and column from 1) in the text, clamped to the text's end.
int positionOf(const TextModel& text, int line, int column) {
    if (line < 1)
        return 0;
    if (line > text.lineCount())
        return text.length();
    return text.findColumn(line - 1, std::max(column - 1, 0));
}

// Initializer blocks have no name: their extent is their body.
bool isInitializer(const MethodInfo& method) {
    const std::string name = utf8OrEmpty(method.name);
    return name.starts_with("<") && !method.isConstructor();
}

// The declaration of a source method in the text; none when the text at the model's position of
// its name holds another word (a model of older text).
std::optional<std::pair<int, int>> declarationOf(MethodInfo& method, const TextModel& text) {
    if (isInitializer(method)) {
        const Extent* extent = method.getExtent();
        if (extent == nullptr)
            return std::nullopt;
        int endLine = 0;
        int endColumn = 0;
        method.getExtentEnd(endLine, endColumn);
        const int start = positionOf(text, extent->startLine, extent->startColumn);
        const int end = positionOf(text, endLine, endColumn + 1);
        return end > start ? std::optional(std::make_pair(start, end)) : std::nullopt;
    }
    if (method.getLine() < 1)
        return std::nullopt;
    const std::string_view characters = text.characters();
    const int name = positionOf(text, method.getLine(), method.getColumn());
    std::string word;
    if (method.isConstructor()) {
        const auto* cls = dynamic_cast<const LSymbol*>(method.getClass());
        word = cls != nullptr ? utf8OrEmpty(cls->name) : std::string();
    } else {
        word = utf8OrEmpty(method.name);
    }
    if (word.empty() || characters.compare(static_cast<std::size_t>(name), word.size(), word) != 0)
        return std::nullopt;
    return EnclosingMethod::declarationAround(characters, name);
}

} // namespace

std::pair<int, int> EnclosingMethod::declarationAround(std::string_view text, int namePosition) {
    const auto name = static_cast<std::size_t>(std::clamp(namePosition, 0, static_cast<int>(text.size())));
    // Where the last member before the name ended, at each depth of brackets: the declaration
    // begins after the last "{", "}" or ";" of the name's own depth.
    std::vector<std::size_t> boundaries{0};
    Tokens before(text, 0);
    while (before.next() && before.start() < name) {
        const char c = before.first();
        if (opens(c)) {
            boundaries.push_back(before.end());
        } else if (closes(c)) {
            if (boundaries.size() > 1)
                boundaries.pop_back();
            if (c == '}')
                boundaries.back() = before.end();
        } else if (c == ';') {
            boundaries.back() = before.end();
        }
    }
    Tokens head(text, boundaries.back());
    std::size_t start = name;
    if (head.next() && head.start() <= name)
        start = head.docComment() != kNone ? head.docComment() : head.start();
    // The end: the "}" that closes the body, or the ";" of a declaration without one.
    Tokens after(text, name);
    std::size_t end = text.size();
    int depth = 0;
    bool body = false;
    while (after.next()) {
        const char c = after.first();
        if (depth == 0 && c == ';' && !body) {
            end = after.end();
            break;
        }
        if (opens(c)) {
            body = body || (depth == 0 && c == '{');
            ++depth;
        } else if (closes(c)) {
            --depth;
            if (depth <= 0 && c == '}' && body) {
                end = after.end();
                break;
            }
        }
    }
    return {static_cast<int>(start), static_cast<int>(end)};
}

std::optional<std::pair<int, int>> EnclosingMethod::rangeAt(SourceFileInfo& model, const TextModel& text,
                                                            int caret) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return std::nullopt;
    const int line = text.lineFromPosition(caret) + 1;
    const int column = text.column(caret) + 1;
    CodeUnit* unit = model.findInnermostCodeUnitAt(line, column, true);
    // Out to the first method or class: a class in between (a local or anonymous one) is no method.
    while (unit != nullptr && dynamic_cast<MethodInfo*>(unit) == nullptr &&
           dynamic_cast<ClassInfo*>(unit) == nullptr)
        unit = unit->getEnclosingUnit();
    if (auto* method = dynamic_cast<MethodInfo*>(unit))
        return declarationOf(*method, text);
    // In a class body outside every method body: in the signature (or the comment, annotations and
    // modifiers) of one of its methods, or in none.
    auto* cls = dynamic_cast<ClassInfo*>(unit);
    if (cls == nullptr)
        return std::nullopt;
    const ArrayBase methods = cls->getMethodsArray();
    for (std::int32_t i = 0; !methods.isNull() && i < methods.size(); ++i) {
        auto* method = dynamic_cast<MethodInfo*>(methods.at(i).get());
        if (method == nullptr || method->getClass() != cls)
            continue;
        const std::optional<std::pair<int, int>> declaration = declarationOf(*method, text);
        if (declaration && declaration->first <= caret && caret <= declaration->second)
            return declaration;
    }
    return std::nullopt;
}

} // namespace talvor
