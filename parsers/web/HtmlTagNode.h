#pragma once

#include "parsers/java/TAdvNode.h"

#include <string>
#include <string_view>

namespace talvor {

// A tag of a page's tag tree: a ranged node that owns its text. Tag texts carry attribute values
// and change with every edit, so they are not kept in the process-wide pool of node texts, which
// never frees; the text goes with the page's tree.
class HtmlTagNode : public TAdvNode {
public:
    // A new tag node in `tree`, with an empty text.
    static HtmlTagNode* make(SyntaxTree& tree);
    // The node when it is a tag node, else null.
    static HtmlTagNode* from(NodeRef node) {
        return node && node->ownsText() ? static_cast<HtmlTagNode*>(node.get()) : nullptr;
    }

    void takeText(std::string&& text);
    // The text without a copy.
    std::string_view text() const { return textView(); }

protected:
    explicit HtmlTagNode(Form form) : TAdvNode(form) {}
};

} // namespace talvor
