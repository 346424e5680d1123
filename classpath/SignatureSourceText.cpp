#include "classpath/SignatureSourceText.h"

#include <cctype>

namespace talvor {

namespace {

// Types nest no deeper than this in any source; a deeper signature is taken for a hostile one.
constexpr int kMaxDepth = 64;

// Reads one signature from its start; every read answers false at the first thing the grammar does
// not allow there, leaving its output unfinished.
bool isNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) != 0 || c == '_' || c == '$' || byte >= 0x80;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool take(char c) {
        if (!peek(c))
            return false;
        ++at_;
        return true;
    }

    // "<T:Ljava/lang/Object;U::Ljava/lang/Comparable<TU;>;>", when one is there.
    bool typeParameters(std::string& out, std::vector<std::string>& names) {
        if (!take('<'))
            return true;
        out = "<";
        bool first = true;
        while (!take('>')) {
            std::string name;
            if (!identifier(name) || !peek(':'))
                return false;
            std::vector<std::string> bounds;
            bool classBound = true;
            while (take(':')) {
                std::string bound;
                // The class bound may be missing (the first bound is an interface); interface
                // bounds may not.
                if (classBound && peek(':')) {
                    classBound = false;
                    continue;
                }
                if (!referenceType(bound, 0))
                    return false;
                bounds.push_back(std::move(bound));
                classBound = false;
            }
            out += first ? "" : ", ";
            out += name;
            names.push_back(name);
            first = false;
            // "T extends Object" alone is what a plain "T" compiles to.
            if (bounds.size() == 1 && bounds.front() == "java.lang.Object")
                continue;
            for (std::size_t i = 0; i < bounds.size(); ++i)
                out += (i == 0 ? " extends " : " & ") + bounds[i];
        }
        if (first)
            return false;
        out += ">";
        return true;
    }

    bool javaType(std::string& out, int depth) {
        static constexpr std::string_view kBaseCodes = "BCDFIJSZ";
        static constexpr const char* kBaseNames[] = {"byte", "char", "double", "float",
                                                     "int",  "long", "short",  "boolean"};
        if (at_ < text_.size()) {
            const std::size_t base = kBaseCodes.find(text_[at_]);
            if (base != std::string_view::npos) {
                ++at_;
                out = kBaseNames[base];
                return true;
            }
        }
        return referenceType(out, depth);
    }

    bool referenceType(std::string& out, int depth) {
        if (depth > kMaxDepth)
            return false;
        if (take('[')) {
            if (!javaType(out, depth + 1))
                return false;
            out += "[]";
            return true;
        }
        if (take('T'))
            return identifier(out) && take(';');
        return classType(out, depth);
    }

    // "Ljava/util/Map$Entry<TK;TV;>;", "Lp/Outer<TT;>.Inner<TU;>;".
    bool classType(std::string& out, int depth) {
        if (!take('L'))
            return false;
        out.clear();
        std::string part;
        if (!identifier(part))
            return false;
        while (take('/')) {
            out += part + ".";
            if (!identifier(part))
                return false;
        }
        out += nestedName(part);
        if (!typeArguments(out, depth))
            return false;
        while (take('.')) {
            if (!identifier(part))
                return false;
            out += "." + part;
            if (!typeArguments(out, depth))
                return false;
        }
        return take(';');
    }

    // A thrown type: a class or a type variable.
    bool thrownType(std::string& out) {
        if (take('T'))
            return identifier(out) && take(';');
        return classType(out, 0);
    }

private:
    bool typeArguments(std::string& out, int depth) {
        if (!take('<'))
            return true;
        out += "<";
        bool first = true;
        while (!take('>')) {
            out += first ? "" : ", ";
            first = false;
            if (take('*')) {
                out += "?";
                continue;
            }
            const char* wildcard = take('+') ? "? extends " : take('-') ? "? super " : "";
            std::string argument;
            if (!referenceType(argument, depth + 1))
                return false;
            out += wildcard + argument;
        }
        if (first)
            return false;
        out += ">";
        return true;
    }

    // A name: letters, digits, '_' and '$' (any other character in a name would break the source
    // text it goes into), never empty.
    bool identifier(std::string& out) {
        const std::size_t start = at_;
        while (at_ < text_.size() && isNameByte(text_[at_]))
            ++at_;
        out.assign(text_.substr(start, at_ - start));
        return at_ > start;
    }

    // A binary name's '$' between two name parts parts a member class from its outer class
    // ("Map$Entry" is "Map.Entry"), as the descriptors' names are read; a leading, trailing or
    // doubled one is part of a name.
    static std::string nestedName(const std::string& binary) {
        std::string name = binary;
        for (std::size_t i = 1; i + 1 < name.size(); ++i)
            if (name[i] == '$' && name[i - 1] != '$' && name[i + 1] != '$')
                name[i] = '.';
        return name;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<SignatureSourceText::ClassHead> SignatureSourceText::classHead(std::string_view signature) {
    Reader in(signature);
    ClassHead head;
    if (!in.typeParameters(head.typeParameters, head.typeVariables) || !in.classType(head.superclass, 0))
        return std::nullopt;
    while (!in.atEnd()) {
        std::string face;
        if (!in.classType(face, 0))
            return std::nullopt;
        head.interfaces.push_back(std::move(face));
    }
    return head;
}

std::optional<SignatureSourceText::Method> SignatureSourceText::method(std::string_view signature) {
    Reader in(signature);
    Method method;
    if (!in.typeParameters(method.typeParameters, method.typeVariables) || !in.take('('))
        return std::nullopt;
    while (!in.take(')')) {
        std::string parameter;
        if (!in.javaType(parameter, 0))
            return std::nullopt;
        method.parameters.push_back(std::move(parameter));
    }
    if (in.take('V'))
        method.result = "void";
    else if (!in.javaType(method.result, 0))
        return std::nullopt;
    while (in.take('^')) {
        std::string thrown;
        if (!in.thrownType(thrown))
            return std::nullopt;
        method.thrown.push_back(std::move(thrown));
    }
    if (!in.atEnd())
        return std::nullopt;
    return method;
}

std::optional<std::string> SignatureSourceText::fieldType(std::string_view signature) {
    Reader in(signature);
    std::string type;
    if (!in.referenceType(type, 0) || !in.atEnd())
        return std::nullopt;
    return type;
}

} // namespace talvor
