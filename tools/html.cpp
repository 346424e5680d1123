// talvor-html [--tab N] [--summary] FILE...: per page (HTML, JSP, any file but .js) its tag tree,
// one tag a line indented by depth ("start end end-tag-length text"), then its unmatched end tags
// and the markup diagnostics ("line:column message"); per .js file its script tokens as
// "line:column TYPE_NAME text". --summary prints only "files N, bytes B, tags T, errors E".
// talvor-html --taglibs WEBROOT: the tag libraries a web application offers (web.xml mappings,
// TLD files and archives under WEB-INF, the standard ones), "URI -> location" a line; with
// --uri URI also the library that URI names: its location, short name and tags. Files that could
// not be read are named on stderr, and the exit status is then 1.

#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "classpath/TldDescription.h"
#include "core/FileUtils.h"
#include "parsers/java/TAdvNode.h"
#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/ES3Parser.hpp"
#include "parsers/web/HtmlTagTree.h"
#include "parsers/web/WebLexerInput.h"
#include "sourcemodel/PageParse.h"
#include "tools/TokenText.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace {

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t tags = 0;
    std::uint64_t errors = 0;
};

bool isScriptFile(const std::string& path) {
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".js") == 0;
}

void writeTag(std::ostream& out, const NodeRef& node, std::size_t depth) {
    const auto* tag = TAdvNode::from(node);
    out << std::string(2 * depth, ' ') << tag->getStartLine() << ':' << tag->getStartColumn() << ' '
        << tag->getEndLine() << ':' << tag->getEndColumn() << ' ' << HtmlTagTree::endTagLength(node) << ' ';
    writeTokenText(out, tag->getText());
    out << '\n';
}

// Depth first without recursion: pages may nest tags as deep as they like.
void writeHierarchy(std::ostream& out, const HtmlTagTree& tree) {
    if (!tree.root())
        return;
    std::vector<std::pair<NodeRef, std::size_t>> level;
    for (NodeRef child = tree.root()->getFirstChild(); child; child = child->getNextSibling())
        level.emplace_back(child, 0);
    // Siblings are pushed last first, so that they come off the stack in order.
    std::vector<std::pair<NodeRef, std::size_t>> stack(level.rbegin(), level.rend());
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        writeTag(out, node, depth);
        level.clear();
        for (NodeRef child = node->getFirstChild(); child; child = child->getNextSibling())
            level.emplace_back(child, depth + 1);
        stack.insert(stack.end(), level.rbegin(), level.rend());
    }
}

bool dumpPage(const std::string& path, std::string bytes, int tabWidth, bool summary, Totals& totals,
              std::ostream& out) {
    HtmlTagTree tree;
    try {
        PageParse::run(std::move(bytes), path, tabWidth, tree);
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-html: " << path << ": " << e.toString() << '\n';
        return false;
    }
    tree.buildHierarchy();
    totals.tags += tree.tagsByLine.size();
    totals.errors += tree.diagnostics.size();
    if (summary)
        return true;
    writeHierarchy(out, tree);
    for (const antlr::RefToken& end : tree.unmatchedEndTags) {
        out << "unmatched " << end->getLine() << ':' << end->getColumn() << ' ';
        writeTokenText(out, end->getText());
        out << '\n';
    }
    for (const ParseError& error : tree.diagnostics) {
        out << error.getLine() << ':' << error.getColumn() << ' ';
        writeTokenText(out, error.message);
        out << '\n';
    }
    return true;
}

bool dumpScript(const std::string& path, std::string bytes, int tabWidth, bool summary, std::ostream& out) {
    antlr::LexerSharedInputState state = WebLexerInput::make(std::move(bytes));
    WebLexerInput::of(state).setTabWidth(tabWidth);
    ES3Lexer lexer(state);
    lexer.setFilename(path);
    try {
        for (;;) {
            antlr::RefToken token = lexer.nextToken();
            if (token->getType() == antlr::Token::EOF_TYPE)
                return true;
            if (summary)
                continue;
            const char* name = ES3Parser::tokenNameOf(token->getType());
            out << token->getLine() << ':' << token->getColumn() << ' ' << (name ? name : "?") << ' ';
            writeTokenText(out, token->getText());
            out << '\n';
        }
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-html: " << path << ": " << e.toString() << '\n';
        return false;
    }
}

class WebApplication : public ClasspathOwner {
public:
    explicit WebApplication(std::string root) : root_(std::move(root)) {}
    void parseProjectFiles() override {}
    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(root_); }

private:
    std::string root_;
};

void writeUris(std::ostream& out, const char* title, const TaglibRegistry::UriMap& uris) {
    out << title << ":\n";
    for (const auto& [uri, location] : uris)
        out << "  " << uri << " -> " << location << '\n';
}

int dumpTaglibs(const std::string& webRoot, const std::optional<std::string>& uri) {
    WebApplication application(webRoot);
    PackageManager manager(&application);
    TaglibRegistry& registry = *manager.getTaglibRegistry();
    registry.scanWebInfTaglibs();
    registry.readWebXmlTaglibs();
    writeUris(std::cout, "web.xml", registry.getWebXmlUris());
    writeUris(std::cout, "tld", registry.getTldUris());
    writeUris(std::cout, "default", TaglibRegistry::defaultTaglibUris());
    // Files that could not be read are named, and make the answer incomplete.
    const auto reportProblems = [&registry] {
        const std::vector<std::string> problems = registry.takeProblems();
        for (const std::string& problem : problems)
            std::cerr << "talvor-html: not read: " << problem << '\n';
        return problems.empty();
    };
    if (!uri)
        return reportProblems() ? 0 : 1;
    const auto library = registry.findTaglib(*uri);
    const bool allRead = reportProblems();
    if (library == nullptr) {
        std::cout << "uri " << *uri << ": no library\n";
        return 1;
    }
    std::cout << "uri " << *uri << " -> " << registry.findTaglibLocation(*uri) << "\n  short-name "
              << library->shortName << "\n  tags";
    for (const std::string& tag : library->tagNames)
        std::cout << ' ' << tag;
    std::cout << '\n';
    return allRead ? 0 : 1;
}

int usage() {
    std::cerr << "usage: talvor-html [--tab N] [--summary] FILE...\n"
                 "       talvor-html --taglibs WEBROOT [--uri URI]\n";
    return 2;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary", "--taglibs"}, {"--tab", "--uri"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    if (arguments.has("--taglibs"))
        return arguments.files().size() == 1 ? dumpTaglibs(arguments.files()[0], arguments.value("--uri"))
                                             : usage();
    const bool summary = arguments.has("--summary");

    const std::vector<std::string>& files = arguments.files();
    Totals totals;
    bool ok = true;
    for (const std::string& file : files) {
        std::string bytes;
        std::string error;
        if (!talvor::readRegularFile(file, bytes, &error)) {
            std::cerr << "talvor-html: " << error << '\n';
            ok = false;
            continue;
        }
        ++totals.files;
        totals.bytes += bytes.size();
        if (!summary && files.size() > 1)
            std::cout << "==> " << file << '\n';
        if (isScriptFile(file))
            ok = dumpScript(file, std::move(bytes), *tabWidth, summary, std::cout) && ok;
        else
            ok = dumpPage(file, std::move(bytes), *tabWidth, summary, totals, std::cout) && ok;
    }
    if (summary)
        std::cout << "files " << totals.files << ", bytes " << totals.bytes << ", tags " << totals.tags
                  << ", errors " << totals.errors << '\n';
    return ok ? 0 : 1;
}
