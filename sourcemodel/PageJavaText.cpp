/*
 * Cuts a page into its code blocks in one scan, then assembles the Java text from a generated
 * header, the copy with the declarations, the service method's head and the copy with the
 * statements. Line mapping needs no table: each copy takes exactly as many lines as the page, so
 * the header's length and the page's line count, both fixed by the constructor, are enough. Block
 * lookup walks the spans that the scan stored.
 */
#include "sourcemodel/PageJavaText.h"

#include <algorithm>

namespace talvor {

namespace {

// The imports a JSP page has without asking, and the objects its code may use.
constexpr std::string_view kImplicitImports[] = {"java.lang.*", "jakarta.servlet.*", "jakarta.servlet.http.*",
                                                 "jakarta.servlet.jsp.*"};
// These become fields of the generated class, so the declarations and the service method can both
// name them.
constexpr std::string_view kImplicitObjects =
    "HttpServletRequest request; HttpServletResponse response; JspWriter out; HttpSession session; "
    "ServletContext application; ServletConfig config; PageContext pageContext; Object page;";
// Each expression becomes a call of this method: "<%=" turns into "$( " and its "%>" into ");".
constexpr std::string_view kPrintMethod = "static void $(Object value) {}";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length in bytes of the UTF-8 character starting with this byte.
int characterLength(unsigned char first) {
    // A continuation byte (0x80 to 0xBF) counts as 1, so a scan moves forward even when it starts
    // inside a character.
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// The value of every import="..." attribute of a page directive's text, split at commas.
void collectImports(std::string_view directive, std::vector<std::string>& imports) {
    std::size_t at = directive.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos || directive.substr(at, 4) != "page")
        return;
    // An "import" without an equals sign and a quote after it is passed over and the search goes
    // on behind the word; a value whose quote is not closed ends the search, keeping the names
    // found so far.
    for (at = directive.find("import", at); at != std::string_view::npos;
         at = directive.find("import", at + 6)) {
        std::size_t p = at + 6;
        while (p < directive.size() && isBlank(directive[p]))
            ++p;
        if (p >= directive.size() || directive[p] != '=')
            continue;
        ++p;
        while (p < directive.size() && isBlank(directive[p]))
            ++p;
        if (p >= directive.size() || (directive[p] != '"' && directive[p] != '\''))
            continue;
        const char quote = directive[p];
        const std::size_t close = directive.find(quote, p + 1);
        if (close == std::string_view::npos)
            return;
        std::string_view list = directive.substr(p + 1, close - p - 1);
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            // Names are trimmed and blank ones dropped: "java.util.*, ,java.io.File" gives two
            // imports.
            std::string_view name = list.substr(0, comma);
            const std::size_t first = name.find_first_not_of(" \t\r\n");
            const std::size_t last = name.find_last_not_of(" \t\r\n");
            if (first != std::string_view::npos)
                imports.emplace_back(name.substr(first, last - first + 1));
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
}

} // namespace

PageJavaText::PageJavaText(std::string_view page) {
    std::vector<std::string> imports(std::begin(kImplicitImports), std::end(kImplicitImports));
    // The blocks, each ending at its first "%>" whatever stands before it.
    for (std::size_t at = page.find("<%"); at != std::string_view::npos; at = page.find("<%", at)) {
        Span span;
        span.start = static_cast<int>(at);
        const std::string_view rest = page.substr(at);
        const bool comment = rest.substr(0, 4) == "<%--";
        // A JSP comment runs to its own end marker, so a "%>" inside it does not close it. Both
        // searches start behind the opening characters, or "<%>" would be closed by its own
        // percent sign. Without an end marker the block takes the rest of the page and the scan
        // ends.
        const std::size_t close = comment ? page.find("--%>", at + 4) : page.find("%>", at + 2);
        const std::size_t end = close == std::string_view::npos ? page.size() : close + (comment ? 4 : 2);
        span.end = static_cast<int>(end);
        span.closed = close != std::string_view::npos;
        if (comment) {
            span.block = Block::None;
        } else if (rest.substr(0, 3) == "<%@") {
            collectImports(
                page.substr(at + 3, (close == std::string_view::npos ? page.size() : close) - at - 3),
                imports);
            span.block = Block::None;
        } else if (rest.substr(0, 3) == "<%!") {
            span.block = Block::Declaration;
        } else if (rest.substr(0, 3) == "<%=") {
            span.block = Block::Expression;
        } else {
            span.block = Block::Scriptlet;
        }
        // Comments and directives get no span, so both copies blank them like markup. The spans
        // are in page order and do not overlap, which the copying and blockAt rely on.
        if (span.block != Block::None)
            spans_.push_back(span);
        at = end;
    }
    // The text after the last line end counts as a line even when empty, so "a\n" has 2.
    pageLines_ = static_cast<int>(std::count(page.begin(), page.end(), '\n')) + 1;

    std::string header;
    for (const std::string& name : imports)
        header += "import " + name + ";\n";
    header += "public class " + std::string(kClassName) + " {\n";
    header += std::string(kImplicitObjects) + "\n";
    header += std::string(kPrintMethod) + "\n";
    // The number of Java lines before the first copy: 7 when the page adds no imports, from four
    // implicit imports and three lines of class head, objects and print method.
    header_ = static_cast<int>(std::count(header.begin(), header.end(), '\n'));

    // One copy of the page keeping the blocks of the given kinds, with their markers turned into
    // blanks (or, for expressions, into the call around them).
    const auto copy = [&](bool declarations) {
        std::string out;
        out.reserve(page.size() + 1);
        std::size_t next = 0;
        const auto blank = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to;) {
                const char c = page[i];
                if (c == '\t' || c == '\n' || c == '\r') {
                    out += c;
                    ++i;
                } else {
                    // One space for a whole UTF-8 character, so columns hold when counted in
                    // characters, not in bytes.
                    out += ' ';
                    i += static_cast<std::size_t>(characterLength(static_cast<unsigned char>(c)));
                }
            }
        };
        for (const Span& span : spans_) {
            const auto start = static_cast<std::size_t>(span.start);
            const auto end = static_cast<std::size_t>(span.end);
            blank(next, start);
            next = end;
            const bool kept =
                declarations ? span.block == Block::Declaration : span.block != Block::Declaration;
            const std::size_t open = span.block == Block::Scriptlet ? 2 : 3;
            const bool closed = span.closed;
            const std::size_t codeEnd = closed ? end - 2 : end;
            if (!kept) {
                blank(start, end);
                continue;
            }
            // The replacement is as wide as the marker, so the code keeps its columns: "<%= x %>"
            // becomes "$(  x );", eight characters each.
            out += span.block == Block::Expression ? "$( " : std::string(open, ' ');
            out.append(page.substr(start + open, codeEnd - start - open));
            if (closed)
                out += span.block == Block::Expression ? ");" : "  ";
        }
        blank(next, page.size());
        // Ends the page's last line, which makes the copy exactly pageLines_ lines long and puts
        // what follows on a line of its own.
        out += '\n';
        return out;
    };
    // Declarations land among the class's members, scriptlets and expressions in the method body.
    // "throws Throwable" lets page code call methods with checked exceptions without catching
    // them.
    java_ = header + copy(true) + "void " + std::string(kServiceMethodName) + "() throws Throwable {\n" +
            copy(false) + "}}\n";
}

PageJavaText::Block PageJavaText::blockAt(int position) const {
    for (const Span& span : spans_) {
        // Later spans start further on still, so the search can end here. The place just after "<%
        // a %>" is None, but just after an unclosed "<% a" it is Scriptlet.
        if (position < span.start)
            break;
        // After an unclosed block's last character the code goes on: typing there is in the block.
        if (position < span.end || (position == span.end && !span.closed))
            return span.block;
    }
    return Block::None;
}

int PageJavaText::javaLine(int pageLine, Block block) const {
    if (pageLine < 0 || pageLine >= pageLines_)
        return -1;
    return block == Block::Declaration ? header_ + pageLine : header_ + pageLines_ + 1 + pageLine;
}

int PageJavaText::pageLine(int javaLine) const {
    if (javaLine >= header_ && javaLine < header_ + pageLines_)
        return javaLine - header_;
    const int second = header_ + pageLines_ + 1;
    if (javaLine >= second && javaLine < second + pageLines_)
        return javaLine - second;
    return -1;
}

} // namespace talvor
