#include "project/files/ProjectXml.h"

#include "platform/SafeFileWrite.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <sys/stat.h>

namespace talvor {

const char* getProjectFormatVersion() {
    // A constant: formatting the numbers with "%02s" pads with blanks in some C libraries.
    return "010100";
}

namespace {

// Skips from `from` past the first occurrence of `end`; the text's size when it never comes.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

} // namespace

int xmlNestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = skipPast(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            if (depth > 0)
                --depth;
            i = skipPast(text, i + 2, ">");
        } else {
            // A start tag: to its '>' outside quoted values; "/>" closes it at once.
            std::size_t j = i + 1;
            char quote = 0;
            bool selfClosing = false;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = j > i + 1 && text[j - 1] == '/';
                    break;
                }
            }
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

XmlLoadResult parseXmlText(std::string_view text, TiXmlDocument& document) {
    XmlLoadResult result;
    document.Clear();
    if (text.size() > kMaxXmlFileBytes) {
        result.status = XmlLoadResult::Status::TooLarge;
        result.error = "the file is larger than " + std::to_string(kMaxXmlFileBytes) + " bytes";
        return result;
    }
    if (xmlNestingDepth(text) > kMaxXmlDepth) {
        result.status = XmlLoadResult::Status::TooDeep;
        result.error = "elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        return result;
    }
    const std::string terminated(text);
    document.Parse(terminated.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || document.RootElement() == nullptr) {
        result.status = XmlLoadResult::Status::Malformed;
        const int row = document.Error() ? document.ErrorRow() : 0;
        result.error = document.Error() ? std::string(document.ErrorDesc()) : std::string("no root element");
        if (row > 0)
            result.error += " at line " + std::to_string(row);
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
    if (!S_ISREG(info.st_mode)) {
        result.status = XmlLoadResult::Status::Unreadable;
        result.error = path + ": not a file";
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
        result.error = path + ": cannot be read";
        return result;
    }
    std::string bytes;
    bytes.resize(kMaxXmlFileBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    result = parseXmlText(bytes, document);
    if (!result.loaded())
        result.error = path + ": " + result.error;
    return result;
}

std::string printXml(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    return printer.Str();
}

bool saveXmlFile(const TiXmlDocument& document, const std::string& path, std::string* error) {
    return platform::writeFileSafely(path, printXml(document), error);
}

std::optional<std::string> xmlAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

bool xmlFlag(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value != nullptr && std::string_view(value) == "1";
}

const char* xmlFlagText(bool value) {
    return value ? "1" : "0";
}

long long leadingNumber(const std::string& text, long long fallback) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range)
        return begin != end && *begin == '-' ? LLONG_MIN : LLONG_MAX;
    if (error != std::errc())
        return fallback;
    return value;
}

} // namespace talvor
