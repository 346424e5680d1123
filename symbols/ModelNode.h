#pragma once

// A syntax-tree node as the model reads it: type, text, first child and next sibling, the raw
// links to its parent and previous sibling, a source position that falls back to the first
// child's, and the raw back links to the symbol and statement unit made from it (kept by its tree). Nodes
// live in their tree's arena (SyntaxTree) and have no virtual functions: a node of the ranged form carries
// its extent (first and last token) in the storage behind it, and of the owned-text form also a
// text of its own (tags of markup, whose texts change with every edit, are not interned).

#include "core/InternedText.h"
#include "symbols/NodeRef.h"
#include "symbols/SyntaxTreePages.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace talvor {

class CodeUnit;
class LSymbol;
class SyntaxTree;

class ModelNode {
public:
    enum class Form : std::uint16_t { plain = 0, ranged = 1, rangedOwnText = 3 };

    ModelNode(const ModelNode&) = delete;
    ModelNode& operator=(const ModelNode&) = delete;

    Form form() const { return static_cast<Form>((formAndColumn_ >> kFormShift) & kFormMask); }
    bool isRanged() const { return (static_cast<unsigned>(form()) & 1U) != 0; }
    bool ownsText() const { return form() == Form::rangedOwnText; }

    // The vocabularies' types all fit in 16 bits (checked where a type is set in debug builds).
    int getType() const { return type_; }
    void setType(int type);

    // The text; an interned one is valid for the life of the process, an owned one as long as
    // the node.
    std::string_view textView() const {
        return ownsText() ? std::string_view(ownedText()) : InternedText::textOf(textId());
    }
    std::string getText() const { return std::string(textView()); }
    void setText(std::string_view text);
    // The text, except that a single ( ) [ ] { } comes back inside double quotes.
    std::string toString() const;
    // The interned number of the text (0 for a node that owns its text).
    std::uint32_t textId() const { return textId_; }
    void setTextId(std::uint32_t id) { textId_ = id; }

    NodeRef getFirstChild() const { return NodeRef(firstChild()); }
    NodeRef getNextSibling() const { return NodeRef(nextSibling()); }
    ModelNode* firstChild() const { return SyntaxTreePages::nodeAt<ModelNode>(down_); }
    ModelNode* nextSibling() const { return SyntaxTreePages::nodeAt<ModelNode>(right_); }
    // Both keep the parent and previous-sibling links of the nodes they move in and out.
    void setFirstChild(NodeRef child);
    void setNextSibling(NodeRef next);
    // Appends `child` (and the siblings behind it) after the last child.
    void addChild(NodeRef child);
    int getNumberOfChildren() const;

    // Only a first child links to its parent: the others find it through their previous
    // siblings, in steps as many as the siblings before them.
    ModelNode* getParent() const {
        const ModelNode* node = this;
        while ((node->back_ & kBackIsParent) == 0) {
            if (node->back_ == 0)
                return nullptr;
            node = SyntaxTreePages::nodeAt<ModelNode>(node->back_ >> 1);
        }
        return SyntaxTreePages::nodeAt<ModelNode>(node->back_ >> 1);
    }
    ModelNode* getParentNode() const { return getParent(); }
    ModelNode* getPreviousSibling() const {
        return (back_ & kBackIsParent) != 0 ? nullptr : SyntaxTreePages::nodeAt<ModelNode>(back_ >> 1);
    }

    // Own position, or when 0 the first child's (down the chain of first children); 0 = none.
    int getLine() const { return line_ != 0 ? line_ : firstChildLine(); }
    int getColumn() const {
        const int column = ownColumn();
        return column != 0 ? column : firstChildColumn();
    }
    void setLine(int line) { line_ = line; }
    void setColumn(int column) {
        if (column < 0 || column >= static_cast<int>(kWideColumn)) [[unlikely]] {
            setWideColumn(column);
            return;
        }
        formAndColumn_ = (formAndColumn_ & ~kColumnMask) | static_cast<std::uint16_t>(column);
    }
    // The position without the fallback.
    int ownLine() const { return line_; }
    int ownColumn() const {
        const unsigned column = formAndColumn_ & kColumnMask;
        if (column == kWideColumn) [[unlikely]]
            return wideColumn();
        return static_cast<int>(column);
    }

    // Where the first and the last token of the construct begin; 0 for a plain node, whose
    // setters do nothing.
    int getStartLine() const { return isRanged() ? extent().startLine : 0; }
    int getStartColumn() const { return isRanged() ? extent().startColumn : 0; }
    int getEndLine() const { return isRanged() ? extent().endLine : 0; }
    int getEndColumn() const { return isRanged() ? extent().endColumn : 0; }
    void setStart(int line, int column);
    void setEnd(int line, int column);

    // The symbol the tree parser built from this node (or the source file, for package and
    // import nodes); null until then. Raw: the symbol keeps the node and clears this link when it
    // lets go.
    LSymbol* getDeclaringSymbol() const { return modelLinks().symbol; }
    void setDeclaringSymbol(LSymbol* symbol);
    // The statement unit made for this node (SLIST, "for", "catch", "switch"); the same rule.
    CodeUnit* getStatementUnit() const { return modelLinks().unit; }
    void setStatementUnit(CodeUnit* unit);

protected:
    explicit ModelNode(Form form);
    // Form plain; for a node that lives outside any tree (a sentinel).
    ModelNode() : ModelNode(Form::plain) {}
    ~ModelNode() = default;

    // Storage in `tree` for a node of `form` with its trailing parts; an owned text is destroyed
    // when the tree goes.
    static void* allocate(SyntaxTree& tree, Form form);
    // Type, text, position and extent of `other`; no links, no symbol.
    void copyContent(const ModelNode& other);
    // The owned text without a copy; the same as setText for a node whose text is interned.
    void moveText(std::string&& text);

private:
    struct Extent {
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
    };
    // The trailing parts: the extent of a ranged node right behind it, an owned text behind that.
    const Extent& extent() const { return *reinterpret_cast<const Extent*>(this + 1); }
    Extent& extent() { return *reinterpret_cast<Extent*>(this + 1); }
    const std::string& ownedText() const {
        return *reinterpret_cast<const std::string*>(reinterpret_cast<const char*>(this + 1) +
                                                     sizeof(Extent));
    }
    std::string& ownedText() {
        return *reinterpret_cast<std::string*>(reinterpret_cast<char*>(this + 1) + sizeof(Extent));
    }
    static std::size_t sizeOf(Form form);
    static void destroyOwnedText(void* node);

    // The first own position down the chain of first children; 0 when none has one.
    int firstChildLine() const;
    int firstChildColumn() const;
    // Columns past the node's 14 bits (and negative ones) are kept by the node's tree.
    void setWideColumn(int column);
    int wideColumn() const;
    [[noreturn]] static void outsideTree(const ModelNode* node);
    void setFirstChildLink(ModelNode* child) { down_ = SyntaxTreePages::linkOf(child); }
    void setNextSiblingLink(ModelNode* next) { right_ = SyntaxTreePages::linkOf(next); }
    static std::uint32_t parentLink(const ModelNode* parent) {
        return (SyntaxTreePages::linkOf(parent) << 1) | kBackIsParent;
    }
    static std::uint32_t previousLink(const ModelNode* previous) {
        return SyntaxTreePages::linkOf(previous) << 1;
    }

    // The symbol and the statement unit a node was made into, kept by the node's tree for the
    // few nodes that get either (flagged); a node keeps its entry when the links are cleared.
    struct ModelLinks {
        LSymbol* symbol;
        CodeUnit* unit;
    };
    ModelLinks modelLinks() const {
        if ((formAndColumn_ & kLinkedBit) == 0)
            return {nullptr, nullptr};
        return linkedModelLinks();
    }
    ModelLinks linkedModelLinks() const;
    void setModelLinks(LSymbol* symbol, CodeUnit* unit);

    // Millions of nodes stay with the open files, so a node is three words: the links to other
    // nodes are 32-bit numbers in the pages of all trees (SyntaxTreePages), 0 for none, and
    // one link serves as parent link of a first child and previous-sibling link of the others;
    // the form and the flag of model links share 16 bits with the column.
    static constexpr unsigned kFormShift = 14;
    static constexpr unsigned kFormMask = 3;
    static constexpr std::uint16_t kLinkedBit = 1U << 13;
    static constexpr std::uint16_t kColumnMask = kLinkedBit - 1;
    static constexpr unsigned kWideColumn = kColumnMask;
    static constexpr std::uint32_t kBackIsParent = 1;

    std::uint32_t down_ = 0;
    std::uint32_t right_ = 0;
    // The parent's link (kBackIsParent set) of a first child, the previous sibling's of the
    // others, shifted by one bit; 0 for neither.
    std::uint32_t back_ = 0;
    std::uint32_t textId_ = 0;
    // The vocabularies' types all fit in 16 bits (checked where a type is set in debug builds).
    std::int16_t type_ = 0;
    std::uint16_t formAndColumn_;
    int line_ = 0;
};

// The node behind a handle; kept for the model code that asked for the model side of a node.
inline ModelNode* modelNodeOf(NodeRef node) {
    return node.get();
}

} // namespace talvor
