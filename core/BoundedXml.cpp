/*
 * Loads XML into a TinyXML document only after the raw text has passed limits on size, encoding,
 * document type and nesting. Loading a file checks its kind and size, reads a bounded number of
 * bytes and hands them to the text parser, which runs the remaining checks in a fixed order and
 * stops at the first that fails. The scanners work on the text alone and build no tree. A failure
 * leaves the document empty and returns a status with a message for the reader; the file loader
 * puts the path in front.
 */
#include "core/BoundedXml.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace talvor {

namespace {

// Skips from `from` past the first occurrence of `end`; the text's size when it never comes.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view end) {
    // Callers pass a position after the opening mark, so its own characters cannot serve as the
    // end: "<!-->" is not a closed comment.
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

// The offset of the first byte that does not belong to well-formed UTF-8, or npos.
std::size_t firstBadUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The smallest code point that needs this many bytes; anything below it is an overlong
        // form. C0 80 would decode to 0, under 0x80, and is refused.
        unsigned int lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            lowest = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up, which starts no
            // sequence.
            return i;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // text is not read past it.
        if (i + length > text.size())
            return i;
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        unsigned int code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits. E2 82 AC goes from 0x2 to 0x82 to 0x20AC,
            // which is above 0x800 and so accepted.
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogates and values past the Unicode range fit the bit pattern but are not characters:
        // F4 90 80 80 gives 0x110000.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

int lineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The first of the characters `stops` at or after `from` outside quoted values; the text's size
// when none comes.
std::size_t findOutsideQuotes(std::string_view text, std::size_t from, std::string_view stops) {
    // The quote character now open, or 0. Only the same character closes it, so an apostrophe
    // inside double quotes is plain text.
    char quote = 0;
    for (std::size_t j = from; j < text.size(); ++j) {
        const char c = text[j];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (stops.find(c) != std::string_view::npos) {
            return j;
        }
    }
    return text.size();
}

// A document type declaration with an internal subset: declarations (entities among them) the
// parser would pass over or misread. A plain external DOCTYPE line, as older descriptors carry, is
// harmless: nothing is fetched.
std::size_t internalSubsetAt(std::string_view text) {
    for (std::size_t at = text.find("<!DOCTYPE"); at != std::string_view::npos;
         at = text.find("<!DOCTYPE", at + 1)) {
        // The 9 steps over "<!DOCTYPE" itself. Quoted identifiers are skipped, so a bracket inside
        // one does not count; whichever of "[" and ">" comes first outside them tells a subset
        // from a plain declaration.
        const std::size_t stop = findOutsideQuotes(text, at + 9, "[>");
        if (stop < text.size() && text[stop] == '[')
            return at;
    }
    return std::string_view::npos;
}

// True when the XML declaration names an encoding other than UTF-8 (older descriptors are in
// ISO-8859-1); such text is read byte for byte.
bool declaresOtherEncoding(std::string_view text) {
    // Without a declaration at the very first byte the text is taken as UTF-8 and checked as such.
    if (!text.starts_with("<?xml"))
        return false;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return false;
    const std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    std::string name(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name != "utf-8" && name != "utf8";
}

} // namespace

int xmlNestingDepth(std::string_view text) {
    // For <a><b/><c><d></d></c></a> the depth goes 1, 2, 3 and back to 0, and the result is 3; the
    // self-closing b adds nothing.
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // Comments and CDATA must be tested before the general "<!", which they also begin with;
        // otherwise a ">" inside them would end the skip early and their content would be counted
        // as tags.
        if (rest.starts_with("<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = skipPast(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            // Held at zero, so that surplus end tags cannot offset start tags that follow.
            if (depth > 0)
                --depth;
            i = skipPast(text, i + 2, ">");
        } else {
            // A start tag: to its '>' outside quoted values; "/>" closes it at once.
            const std::size_t j = findOutsideQuotes(text, i + 1, ">");
            // A start tag cut off by the end of the text counts as open.
            const bool selfClosing = j < text.size() && j > i + 1 && text[j - 1] == '/';
            if (!selfClosing) {
                ++depth;
                if (depth > deepest)
                    deepest = depth;
            }
            i = j < text.size() ? j + 1 : j;
        }
    }
    return deepest;
}

namespace {

// The parser's complaint in the words of someone who reads the file, not of the parser.
std::string plainXmlError(const TiXmlDocument& document) {
    switch (document.ErrorId()) {
    case TiXmlBase::TIXML_ERROR_PARSING_ELEMENT:
        return "an element is not well formed";
    case TiXmlBase::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME:
        return "a \"<\" is not followed by the name of an element";
    case TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE:
        return "an element is not closed: its end tag is missing";
    case TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES:
        return "an attribute is not written as name=\"value\"";
    case TiXmlBase::TIXML_ERROR_PARSING_EMPTY:
        return "a tag is not closed with \">\" or \"/>\"";
    case TiXmlBase::TIXML_ERROR_READING_END_TAG:
        return "an end tag does not match the element it closes";
    case TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN:
        return "a tag is not closed with \">\"";
    case TiXmlBase::TIXML_ERROR_PARSING_COMMENT:
        return "a comment is not closed with \"-->\"";
    case TiXmlBase::TIXML_ERROR_PARSING_DECLARATION:
        return "the XML declaration at its top is not well formed";
    case TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY:
        return "the file holds no element";
    case TiXmlBase::TIXML_ERROR_EMBEDDED_NULL:
        return "the file ends inside an element, or holds a NUL byte";
    case TiXmlBase::TIXML_ERROR_PARSING_CDATA:
        return "a CDATA section is not closed with \"]]>\"";
    // Other error codes end up here, so there is a phrase for each; the line number is added by
    // parseXmlText.
    default:
        return "the file is not well-formed XML";
    }
}

} // namespace

XmlLoadResult parseXmlText(std::string_view text, TiXmlDocument& document) {
    XmlLoadResult result;
    document.Clear();
    // Comes first, so that the scans below run over a bounded text. It also catches a file that
    // grew past the limit while loadXmlFile was reading it.
    if (text.size() > kMaxXmlFileBytes) {
        result.status = XmlLoadResult::Status::TooLarge;
        result.error = "the file is larger than " + std::to_string(kMaxXmlFileBytes) + " bytes";
        return result;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.status = XmlLoadResult::Status::Malformed;
        result.error = "the file is empty";
        return result;
    }
    // Text in another encoding skips the UTF-8 check, which a lone E9 from ISO-8859-1 would fail,
    // and is parsed in the legacy mode below.
    const bool legacy = declaresOtherEncoding(text);
    if (const std::size_t bad = legacy ? std::string_view::npos : firstBadUtf8(text);
        bad != std::string_view::npos) {
        result.status = XmlLoadResult::Status::Malformed;
        result.error = "bytes that are not UTF-8 at line " + std::to_string(lineAt(text, bad));
        return result;
    }
    if (const std::size_t subset = internalSubsetAt(text); subset != std::string_view::npos) {
        result.status = XmlLoadResult::Status::Malformed;
        result.error = "a document type with its own declarations is not read, at line " +
                       std::to_string(lineAt(text, subset));
        return result;
    }
    // Must precede the parse: TinyXML descends into child elements by recursion, so deep nesting
    // would use up the stack.
    if (xmlNestingDepth(text) > kMaxXmlDepth) {
        result.status = XmlLoadResult::Status::TooDeep;
        result.error = "elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        return result;
    }
    // The parser reads up to a NUL, which a string_view does not promise, hence the copy.
    const std::string terminated(text);
    document.Parse(terminated.c_str(), nullptr, legacy ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
    // A text holding nothing but a comment parses without an error yet has no root, so both are
    // tested.
    if (document.Error() || document.RootElement() == nullptr) {
        result.status = XmlLoadResult::Status::Malformed;
        const int row = document.Error() ? document.ErrorRow() : 0;
        result.error = document.Error() ? plainXmlError(document) : std::string("no root element");
        if (row > 0)
            result.error += " at line " + std::to_string(row);
        // Drops whatever the parser had built before it stopped.
        document.Clear();
        return result;
    }
    result.status = XmlLoadResult::Status::Loaded;
    return result;
}

XmlLoadResult loadXmlFile(const std::string& path, TiXmlDocument& document) {
    XmlLoadResult result;
    document.Clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.status = XmlLoadResult::Status::Missing;
        result.error = path + ": no such file";
        return result;
    }
    // Checked before the open, because opening a named pipe can block until something writes to
    // it.
    if (!S_ISREG(info.st_mode)) {
        result.status = XmlLoadResult::Status::Unreadable;
        result.error = path + (S_ISDIR(info.st_mode) ? ": a folder, not a file" : ": not a regular file");
        return result;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxXmlFileBytes) {
        result.status = XmlLoadResult::Status::TooLarge;
        result.error = path + ": the file is larger than " + std::to_string(kMaxXmlFileBytes) + " bytes";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = XmlLoadResult::Status::Unreadable;
        // The callers say "cannot be read" themselves: the reason alone follows the path.
        result.error = path + ": " + std::strerror(errno);
        return result;
    }
    // Sized to the file, one byte over to see a file that grew past the limit since the stat.
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    // For a file of 100 bytes this asks for 101. Getting 100 means the size still holds and the
    // loop below is skipped; getting 101 means the file has grown.
    std::string bytes(expected + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read is the normal case here; gcount tells how much of the buffer is real.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Grown while being read: the rest in small steps, up to one byte over the limit.
    char chunk[65536];
    // At most one byte over the limit is gathered, enough for parseXmlText to report the file as
    // too large.
    while (bytes.size() > expected && bytes.size() <= kMaxXmlFileBytes && in) {
        in.read(chunk,
                static_cast<std::streamsize>(std::min(sizeof chunk, kMaxXmlFileBytes + 1 - bytes.size())));
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (in.gcount() == 0)
            break;
    }
    result = parseXmlText(bytes, document);
    // The text parser does not know the path, so its message gets it here.
    if (!result.loaded())
        result.error = path + ": " + result.error;
    return result;
}

} // namespace talvor
