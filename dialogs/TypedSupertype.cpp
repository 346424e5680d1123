/*
 * Parses a class name with type arguments by recursive descent and writes it back in one spelling.
 * parse runs one Reader over the text: type() reads a name, calls itself for each argument between
 * the angle brackets, then counts the "[]" pairs. All levels advance the same position, at_, and a
 * failure at one level makes the whole parse return nothing.
 */
#include "dialogs/TypedSupertype.h"

#include "dialogs/JavaNames.h"

namespace talvor {

namespace {

// Arguments of arguments nest no deeper than this.
constexpr int kMaxTypeNesting = 16;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<TypedSupertype> type(int depth) {
        // The outermost type has depth 0, so depth 16 is still read and 17 is refused; this bounds
        // the recursion on typed text.
        if (depth > kMaxTypeNesting)
            return std::nullopt;
        blanks();
        TypedSupertype result;
        const std::size_t start = at_;
        // Dots do not end a name, so "lib.Base" is read in one piece.
        while (at_ < text_.size() && text_[at_] != '<' && text_[at_] != '>' && text_[at_] != ',' &&
               text_[at_] != '[' && text_[at_] != ' ')
            ++at_;
        result.name = std::string(text_.substr(start, at_ - start));
        if (!JavaNames::isQualifiedName(result.name))
            return std::nullopt;
        blanks();
        if (at_ < text_.size() && text_[at_] == '<') {
            ++at_;
            for (;;) {
                // Each nested call consumes its own closing bracket: in "Map<String,
                // List<Integer>>" the List call takes the first '>' and this loop then finds the
                // second.
                std::optional<TypedSupertype> argument = type(depth + 1);
                if (!argument)
                    return std::nullopt;
                result.arguments.push_back(std::move(*argument));
                blanks();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                if (at_ < text_.size() && text_[at_] == '>') {
                    ++at_;
                    break;
                }
                return std::nullopt;
            }
            blanks();
        }
        // The two brackets must touch. "int[] []" counts two dimensions, while "[ ]" stays unread
        // and makes the caller refuse the text.
        while (at_ + 1 < text_.size() && text_[at_] == '[' && text_[at_ + 1] == ']') {
            at_ += 2;
            ++result.dimensions;
            blanks();
        }
        return result;
    }

    bool atEnd() {
        blanks();
        return at_ == text_.size();
    }

private:
    void blanks() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }

    // Only a view: the caller's text must outlive the Reader.
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<TypedSupertype> TypedSupertype::parse(std::string_view text) {
    Reader reader(text);
    // type() stops at the first character it cannot use without failing, so left-over text as in
    // "A B" is refused only by the atEnd() test.
    std::optional<TypedSupertype> result = reader.type(0);
    // The supertype itself is a class, no array.
    if (!result || !reader.atEnd() || result->dimensions != 0)
        return std::nullopt;
    return result;
}

std::string TypedSupertype::text() const {
    std::string out = name;
    if (!arguments.empty()) {
        out += '<';
        for (std::size_t i = 0; i < arguments.size(); ++i)
            out += (i > 0 ? ", " : "") + arguments[i].text();
        out += '>';
    }
    for (int i = 0; i < dimensions; ++i)
        out += "[]";
    return out;
}

} // namespace talvor
