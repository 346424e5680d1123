#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// The Java of a JSP page as one compilation unit that code assistance parses: the page's imports
// (page directives), then a class holding the implicit objects, the declarations (<%! %>) in a
// copy of the page with everything else blanked, and a method whose body is a second copy that
// keeps the scriptlets (<% %>) and the expressions (<%= %>, each made a statement). Both copies
// keep the page's lines and columns (blanked characters become spaces, tabs and line ends stay),
// so a place of the page is a place of the Java text on another line only.
class PageJavaText {
public:
    enum class Block { None, Scriptlet, Expression, Declaration };

    explicit PageJavaText(std::string_view page);

    const std::string& java() const { return java_; }
    // What kind of Java the page's byte at `position` belongs to (the block's markers count as
    // its own); None in markup, directives and JSP comments.
    Block blockAt(int position) const;
    // The Java line (from 0) of the page's line (from 0) in the copy a block of that kind is kept
    // in; -1 for a line outside the page.
    int javaLine(int pageLine, Block block) const;
    // The page's line of a Java line; -1 for the lines the page has none of (imports, the class's
    // head, the method's head).
    int pageLine(int javaLine) const;
    int headerLines() const { return header_; }

    // The class the page's Java is made into.
    static constexpr std::string_view kClassName = "_JspPage_";
    // Its methods that are made, not written on the page: the one every expression becomes a call
    // of, and the one the page's code runs in.
    static constexpr std::string_view kPrintMethodName = "$";
    static constexpr std::string_view kServiceMethodName = "_jspService";

private:
    struct Span {
        int start = 0; // the "<%" of the block
        int end = 0;   // after its "%>" (the page's end when it has none)
        bool closed = false;
        Block block = Block::None;
    };

    std::string java_;
    std::vector<Span> spans_;
    int header_ = 0;
    int pageLines_ = 0;
};

} // namespace talvor
