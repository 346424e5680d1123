/*
 * Turns the markup tokens of a page into tag nodes, pairs end tags with open start tags, nests the
 * result and answers position queries on it. addTag files a start tag under its line and names and
 * leaves it on its name's open stack until noteTagWithoutEnd finds its end tag. buildHierarchy
 * reads the ranges this pairing leaves, so it runs after the last token. The queries scan the line
 * and name indexes, not the hierarchy. Indexes, name states and root refer to nodes of one arena,
 * so clear and takeFrom handle them together.
 */
#include "parsers/web/HtmlTagTree.h"

#include "core/TextConversions.h"
#include "parsers/java/TAdvNode.h"
#include "parsers/web/HTMLTokenTypes.hpp"
#include "parsers/web/HtmlTagNode.h"
#include "symbols/SymbolsDatabase.h"

#include <algorithm>
#include <utility>

namespace talvor {

namespace {

constexpr int kJspBlock = HTMLTokenTypes::JSP_CODE_BEGIN;

// Changes only the bytes A to Z, so UTF-8 sequences in a name pass through unaltered.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return lower;
}

bool endsWith(std::string_view text, std::string_view tail) {
    // The sizes are compared first because the unsigned difference would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

TAdvNode* advNode(const NodeRef& node) {
    return TAdvNode::from(node);
}

// Whether a closed tag's range reaches the start of another.
bool contains(const TAdvNode& outer, const TAdvNode& inner) {
    const int endLine = outer.getEndLine();
    if (endLine <= 0)
        return false;
    return endLine > inner.getStartLine() ||
           (endLine == inner.getStartLine() && outer.getEndColumn() >= inner.getStartColumn());
}

bool isJspText(const std::string& text) {
    return text.size() >= 2 && text[1] == '%';
}

// The name a JSP block is kept under: its kind ("%@", "%=", "%!" or "%"), whatever follows the
// marker, so that "<%=x%>" is found like "<%= x %>".
std::string jspBlockName(std::string_view text) {
    if (text.size() >= 3 && (text[2] == '@' || text[2] == '=' || text[2] == '!'))
        return std::string(text.substr(1, 2));
    return "%";
}

std::string_view endTagName(std::string_view text) {
    // substr throws when its start lies past the end, so a text shorter than the marker gives an
    // empty name.
    std::string_view name = text.substr(std::min<std::size_t>(2, text.size()));
    const std::size_t end = name.find_first_of(" >\r\n\t");
    return end == std::string_view::npos ? name : name.substr(0, end);
}

} // namespace

HtmlTagTree::HtmlTagTree() : elements_(&elementTable()) {}

// A name missing from the table counts as Required, so an unlisted tag such as "c:if" waits for
// its end tag.
HtmlTagTree::EndTagKind HtmlTagTree::endTagKind(const MarkupMaps::Map& elements, std::string_view lowerName) {
    const auto it = elements.find(lowerName);
    if (it == elements.end())
        return EndTagKind::Required;
    if (it->second.endTagKind == "F")
        return EndTagKind::Forbidden;
    return it->second.endTagKind == "O" ? EndTagKind::Optional : EndTagKind::Required;
}

void HtmlTagTree::fillElementTables(MarkupMaps::SetMap& sets, MarkupMaps::Map& elements) {
    // The void elements of HTML, those of older versions included. No element gets an optional
    // end: a page's html, body and p must pair with their end tags for the tree to nest them.
    for (const char* name : {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input",
                             "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr"})
        elements[name] = MarkupMaps::Element{"F"};
    sets["html"] = "the void elements of HTML 4 and 5: no end tag";
}

const MarkupMaps::Map& HtmlTagTree::elementTable() {
    MarkupMaps& maps = SymbolsDatabase::global().markupMaps();
    maps.fillOnce(&HtmlTagTree::fillElementTables);
    return maps.elements();
}

std::string_view HtmlTagTree::tagName(std::string_view text) {
    if (text.size() >= 2 && text[0] == '<' && text[1] == '/')
        return endTagName(text);
    std::string_view name = text.substr(std::min<std::size_t>(1, text.size()));
    const std::size_t end = name.find_first_of(" >/\r\n\t");
    return end == std::string_view::npos ? name : name.substr(0, end);
}

// Looks the end kind up once per name and keeps it. The map does not move its elements when it
// grows, so addTag can hold the reference while it works.
HtmlTagTree::NameState& HtmlTagTree::nameState(const std::string& lower) {
    const auto found = names_.find(lower);
    if (found != names_.end())
        return found->second;
    NameState& state = names_[lower];
    state.kind = endTagKind(*elements_, lower);
    return state;
}

NodeRef HtmlTagTree::addTag(const antlr::RefToken& token) {
    if (!token)
        return NodeRef();
    std::string text = token->getText();
    if (text.compare(0, 3, "<![") == 0)
        return NodeRef();
    if (text.compare(0, 2, "</") == 0) {
        noteTagWithoutEnd(token);
        return NodeRef();
    }
    const int line = token->getLine();
    const int column = token->getColumn();
    const bool jspBlock = token->getType() == kJspBlock && isJspText(text);
    // A copy, since the text is moved into the node below while the name is still needed as an
    // index key.
    const std::string written = jspBlock ? jspBlockName(text) : std::string(tagName(text));
    const std::string lower = lowerAscii(written);
    NameState& state = nameState(lower);
    int endLine = -1;
    int endColumn = -1;
    if (jspBlock) {
        // A JSP block is whole in its token: it ends where its text ends, so that the block
        // lookup answers for positions inside it only.
        endLine = line;
        endColumn = column;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                ++endLine;
                endColumn = 1;
            } else if (c != '\r' && (c < 0x80 || c > 0xBF)) {
                ++endColumn;
            }
        }
    } else if (state.kind == EndTagKind::Optional) {
        endLine = endColumn = 0;
    } else if (endsWith(text, "/>") || (!written.empty() && written[0] == '!') ||
               state.kind == EndTagKind::Forbidden) {
        // An end equal to the start marks a tag that closes itself: it contains no later tag, and
        // endTagLength answers 0 for it.
        endLine = line;
        endColumn = column;
    }
    HtmlTagNode* tag = HtmlTagNode::make(nodes());
    const NodeRef node(tag);
    tag->setType(token->getType());
    tag->takeText(std::move(text));
    tag->setLine(line);
    tag->setColumn(column);
    // The start is kept apart from the column field because noteTagWithoutEnd later reuses that
    // field for the end tag's length.
    tag->setStart(line, column);
    tag->setEnd(endLine, endColumn);

    // Tokens come in file order and each name's tags in insertion order: each index takes the
    // node at the place its predecessor of the same key left, without a search.
    tagsByLine.emplace_hint(tagsByLine.end(), line, node);
    // The hint is the place after the last tag of this name, so equal keys stay in file order.
    // hasLast guards the iterator, which is not usable before the first insertion.
    state.lastByName = state.hasLast ? tagsByName.emplace_hint(std::next(state.lastByName), lower, node)
                                     : tagsByName.emplace(lower, node);
    state.hasLast = true;
    // "DIV" and "div" share one state but are separate keys in this index, so a last place is kept
    // for each spelling.
    auto sameWritten = std::find_if(state.written.begin(), state.written.end(),
                                    [&](const NameIndex::iterator& last) { return last->first == written; });
    if (sameWritten != state.written.end())
        *sameWritten = tagsByWrittenName.emplace_hint(std::next(*sameWritten), written, node);
    else
        state.written.push_back(tagsByWrittenName.emplace(written, node));
    if (!lower.empty() && lower[0] == '%')
        jspBlockNames.push_back(lower);
    if (endLine == -1)
        state.open.push_back(tag);
    return node;
}

void HtmlTagTree::noteTagWithoutEnd(const antlr::RefToken& endTag) {
    if (!endTag)
        return;
    const std::string text = endTag->getText();
    const std::string lower = lowerAscii(endTagName(text));
    const int line = endTag->getLine();
    const int column = endTag->getColumn();
    const auto found = names_.find(lower);
    // A name no start tag had has nothing open.
    if (found != names_.end() && found->second.kind != EndTagKind::Forbidden) {
        std::vector<TAdvNode*>& stack = found->second.open;
        // Searching from the latest open tag back closes nested elements of one name from the
        // inside out. Open tags of other names are not touched, as each name has its own stack.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            TAdvNode* tag = *it;
            if (tag->getStartLine() < line ||
                (tag->getStartLine() == line && tag->getStartColumn() < column)) {
                tag->setEnd(line, column);
                // For "</div>" this stores 6, which endTagLength later returns.
                tag->setColumn(static_cast<int>(text.size()));
                // base() of a reverse iterator points one element further on, so the iterator is
                // advanced first to erase the matched tag itself.
                stack.erase(std::next(it).base());
                return;
            }
        }
    }
    unmatchedEndTags.push_back(endTag);
}

void HtmlTagTree::buildHierarchy() {
    if (tagsByLine.empty())
        return;
    if (root_) {
        // Built before: the nodes are nested anew.
        for (const auto& [line, node] : tagsByLine) {
            node->setFirstChild(NodeRef());
            node->setNextSibling(NodeRef());
        }
    }
    // The root enters no index, so the position queries never return it.
    root_ = TAdvNode::make(nodes());
    struct Placed {
        TAdvNode* node;
        NodeRef lastChild;
    };
    NodeRef rootLastChild;
    std::vector<Placed> stack; // each entry's parent is the entry below it; the first is the root's child
    const auto appendTo = [&](TNode& parent, NodeRef& lastChild, const NodeRef& child) {
        if (lastChild)
            lastChild->setNextSibling(child);
        else
            parent.setFirstChild(child);
        lastChild = child;
    };
    TNode* root = TNode::from(root_);
    // Lines ascend and tags of one line keep the order they were added in, so a parent is met
    // before its children.
    for (const auto& [line, node] : tagsByLine) {
        TAdvNode* tag = advNode(node);
        if (tag == nullptr)
            continue;
        // A JSP block is a leaf where it stands: its end lies after its last byte, so a tag right
        // after it would count as inside.
        const bool leaf = isJspText(tag->getText());
        if (stack.empty()) {
            appendTo(*root, rootLastChild, node);
        } else if (contains(*stack.back().node, *tag)) {
            appendTo(*stack.back().node, stack.back().lastChild, node);
        } else {
            // The top is already known not to contain the tag, so the entry below it is tested.
            // With b and c both inside a, the stack is a, b when c comes: a contains c, the loop
            // stops, b is popped and c goes under a. A single entry has nothing below it, so it is
            // popped and the tag goes to the root.
            while (!stack.empty() && (stack.size() < 2 || !contains(*stack[stack.size() - 2].node, *tag)))
                stack.pop_back();
            if (stack.empty()) {
                appendTo(*root, rootLastChild, node);
            } else {
                stack.pop_back();
                appendTo(*stack.back().node, stack.back().lastChild, node);
            }
        }
        // Open and self-closing tags are pushed too, but they contain nothing, so the next tag
        // pops them.
        if (!leaf)
            stack.push_back(Placed{tag, NodeRef()});
    }
}

// The name states hold iterators into the name indexes and pointers to nodes, so they must be
// emptied along with them. The arena is given up last, and the next addTag starts a new one.
void HtmlTagTree::clear() {
    tagsByLine.clear();
    tagsByName.clear();
    tagsByWrittenName.clear();
    jspBlockNames.clear();
    unmatchedEndTags.clear();
    diagnostics.clear();
    names_.clear();
    root_ = NodeRef();
    nodes_ = nullptr;
}

SyntaxTree& HtmlTagTree::nodes() {
    if (!nodes_)
        nodes_ = SyntaxTree::create();
    return *nodes_;
}

void HtmlTagTree::takeFrom(HtmlTagTree& other) {
    // Clearing first is what leaves the other tree empty after the swaps; other must therefore be
    // a different tree.
    clear();
    tagsByLine.swap(other.tagsByLine);
    tagsByName.swap(other.tagsByName);
    tagsByWrittenName.swap(other.tagsByWrittenName);
    jspBlockNames.swap(other.jspBlockNames);
    unmatchedEndTags.swap(other.unmatchedEndTags);
    diagnostics.swap(other.diagnostics);
    // Swapping keeps iterators valid, so the places stored in the name states still fit the
    // indexes taken over.
    names_.swap(other.names_);
    std::swap(root_, other.root_);
    std::swap(nodes_, other.nodes_);
}

NodeRef HtmlTagTree::findTagAt(int line, int column, const ColumnFinder& finder) const {
    // This column counts from 0, while stored start columns count from 1 and are lowered by one
    // below.
    const long p = finder.offsetAt(line, column);
    NodeRef taken;
    for (auto it = tagsByLine.upper_bound(line); it != tagsByLine.begin();) {
        --it;
        const NodeRef& node = it->second;
        const TAdvNode* tag = advNode(node);
        const long s = finder.offsetAt(tag->getStartLine(), tag->getStartColumn() - 1);
        const long n = static_cast<long>(node->getText().size());
        const bool jsp = node->getType() == kJspBlock;
        // Both bounds are exclusive: with s = 10 and n = 5, offsets 11 to 14 match.
        if (s < p && p < s + n) {
            // A JSP block inside another tag's text wins over the tag around it.
            if (!taken || (jsp && taken->getType() != kJspBlock))
                taken = node;
        } else if (s + n < p && !jsp) {
            // A JSP block does not end the search, because it may stand within a tag that began
            // earlier and still reaches the position.
            break;
        }
    }
    return taken;
}

// Columns count from 1 and both bounds are exclusive: a block from column 5 with its end at 11
// answers for 6 to 10. The kinds are tried in the order of kAll, the latest block of a kind first.
NodeRef HtmlTagTree::findJspBlockAt(int line, int column, bool directivesOnly) const {
    static const char* const kAll[] = {"%@", "%=", "%!", "%"};
    const std::size_t kinds = directivesOnly ? 1 : 4;
    for (std::size_t k = 0; k < kinds; ++k) {
        const auto range = tagsByWrittenName.equal_range(kAll[k]);
        for (auto it = range.second; it != range.first;) {
            --it;
            const TAdvNode* tag = advNode(it->second);
            const bool startsBefore =
                tag->getStartLine() < line || (tag->getStartLine() == line && tag->getStartColumn() < column);
            const bool endsAfter = tag->getEndLine() == -1 || tag->getEndLine() > line ||
                                   (tag->getEndLine() == line && tag->getEndColumn() > column);
            if (startsBefore && endsAfter && tag->getText().compare(0, 2, "<%") == 0)
                return it->second;
        }
    }
    return NodeRef();
}

NodeRef HtmlTagTree::findMarkupTagAt(int line, int column, const ColumnFinder& finder) const {
    // Adding one turns the column counted from 0 into the one counted from 1 that findJspBlockAt
    // compares.
    if (findJspBlockAt(line, column + 1, false))
        return NodeRef();
    return findTagAt(line, column, finder);
}

NodeRef HtmlTagTree::findTagAtStartOrEnd(int line, int column, const ColumnFinder& finder) const {
    // Here the column counts from 1, unlike in findTagAt.
    const long p = finder.offsetAt(line, column - 1);
    NodeRef taken;
    const auto take = [&taken](const NodeRef& node) {
        if (!taken || (node->getType() == kJspBlock && taken->getType() != kJspBlock))
            taken = node;
    };
    const auto from = tagsByLine.upper_bound(line);
    for (auto it = from; it != tagsByLine.begin();) {
        --it;
        const NodeRef& node = it->second;
        const TAdvNode* tag = advNode(node);
        const long s = finder.offsetAt(tag->getStartLine(), tag->getStartColumn() - 1);
        const long n = static_cast<long>(node->getText().size());
        // Both edges count, so a position touching the tag from outside finds it as well.
        if (s <= p && p <= s + n)
            take(node);
        else if (s + n < p && node->getType() != kJspBlock)
            break;
    }
    // There is no early stop here, since a tag that began far above may have its end tag on this
    // line. An end tag "</div>" at column 10 matches columns 10 to 16.
    for (auto it = from; it != tagsByLine.begin();) {
        --it;
        const TAdvNode* tag = advNode(it->second);
        const int length = endTagLength(it->second);
        if (length > 0 && tag->getEndLine() == line && tag->getEndColumn() <= column &&
            column <= tag->getEndColumn() + length)
            take(it->second);
    }
    return taken;
}

std::string HtmlTagTree::tagDisplayText(const NodeRef& node) {
    if (!node)
        return std::string();
    const std::string text = node->getText();
    std::string shown;
    // Attributes are dropped, so "<a href=x>" shows as "<a>"; a text that does not begin with "<"
    // shows as nothing.
    if (text.compare(0, 2, "<%") == 0)
        shown = text;
    else if (!text.empty() && text[0] == '<')
        shown = "<" + std::string(tagName(text)) + ">";
    return cstringToUtf8(utf8ToCString(shown.data(), shown.size()));
}

std::string HtmlTagTree::closingTagText(const NodeRef& node) {
    if (!node)
        return std::string();
    const std::string text = node->getText();
    if (endsWith(text, "/>"))
        return std::string();
    const std::string_view name = tagName(text);
    if (!name.empty() && name[0] == '%')
        return "%";
    const EndTagKind kind = endTagKind(elementTable(), lowerAscii(name));
    const TAdvNode* tag = advNode(node);
    if (kind == EndTagKind::Forbidden ||
        (kind == EndTagKind::Optional && tag != nullptr && tag->getEndLine() == 0))
        return std::string();
    // The name is cut from the text again to keep its case: "<DIV id=x>" gives "DIV", the
    // lower-case copy having served only the lookup.
    std::string_view written = std::string_view(text).substr(std::min<std::size_t>(1, text.size()));
    const std::size_t end = written.find_first_of(" >\r\n\t");
    return std::string(end == std::string_view::npos ? written : written.substr(0, end));
}

int HtmlTagTree::endTagLength(const NodeRef& node) {
    const TAdvNode* tag = advNode(node);
    // A JSP block's end is its own last byte, not an end tag.
    if (tag == nullptr || tag->getEndLine() <= 0 || isJspText(tag->getText()) ||
        (tag->getEndLine() == tag->getStartLine() && tag->getEndColumn() == tag->getStartColumn()))
        return 0;
    // Past these checks an end tag closed the node, so the column field holds a length and no
    // longer the start column.
    return tag->getColumn();
}

} // namespace talvor
