#include "parsers/java/TNode.h"

#include "core/InternedText.h"
#include "parsers/java/JavaToken.h"
#include "symbols/SyntaxTree.h"

#include <antlr/Token.hpp>

#include <array>
#include <memory>
#include <new>
#include <typeinfo>

namespace talvor {

static_assert(sizeof(TNode) == sizeof(ModelNode), "a node's data is ModelNode's");

TNode* TNode::make(SyntaxTree& tree) {
    return new (allocate(tree, Form::plain)) TNode(Form::plain);
}

TNode* TNode::cloneInto(SyntaxTree& tree) const {
    TNode* copy = new (allocate(tree, form())) TNode(form());
    copy->copyContent(*this);
    return copy;
}

TNode* TNode::nullTreeLookahead() {
    struct Sentinel : TNode {
        Sentinel() : TNode(Form::plain) {
            setType(antlr::Token::NULL_TREE_LOOKAHEAD);
            setText("<ASTNULL>");
        }
    };
    static Sentinel sentinel;
    return &sentinel;
}

void TNode::initialize(int type, std::string_view text) {
    setType(type);
    if (ownsText())
        setText(text);
    else
        setTextId(textIdOfType(type, text));
    setLine(0);
    setColumn(0);
}

void TNode::initialize(NodeRef other) {
    setType(other->getType());
    setText(other->textView());
    setLine(other->getLine());
    setColumn(other->getColumn());
}

void TNode::initialize(const antlr::Token& token) {
    const int type = token.getType();
    setType(type);
    // The Java lexer's tokens lend their text without the copy getText makes.
    if (ownsText())
        setText(token.getText());
    else if (&typeid(token) == &typeid(JavaToken))
        setTextId(textIdOfType(type, static_cast<const JavaToken&>(token).textView()));
    else
        setTextId(textIdOfType(type, token.getText()));
    setLine(token.getLine());
    setColumn(token.getColumn());
}

std::uint32_t TNode::textIdOfType(int type, std::string_view text) {
    // Keywords, operators, separators and most imaginary nodes have one text per type: the last
    // number each type had on this thread answers them without hashing the text.
    struct LastOfType {
        std::string_view text;
        std::uint32_t id = 0;
    };
    // Made on the thread's first parse, not in every thread's static storage (see InternPool).
    using Table = std::array<LastOfType, 512>;
    thread_local std::unique_ptr<Table> last;
    if (type < 0 || static_cast<std::size_t>(type) >= std::tuple_size_v<Table>)
        return InternedText::idOf(text);
    if (last == nullptr)
        last = std::make_unique<Table>();
    LastOfType& slot = (*last)[static_cast<std::size_t>(type)];
    if (slot.text == text && (slot.id != 0 || text.empty()))
        return slot.id;
    const std::uint32_t id = InternedText::idOf(text);
    slot = {InternedText::textOf(id), id};
    return id;
}

std::string TNode::toDebugString() const {
    return "[\"" + getText() + "\",<" + std::to_string(getType()) + ">,line=" + std::to_string(getLine()) +
           ",column=" + std::to_string(getColumn()) + "]";
}

} // namespace talvor
