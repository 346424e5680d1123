#pragma once

// The tree parser's mismatched node: a node of another type than the rule expects, or none (the
// runtime's exception carries the runtime's node type). A RecognitionException, so the generated
// catch blocks take it; its message is the runtime's.

#include "symbols/NodeRef.h"

#include <antlr/BitSet.hpp>
#include <antlr/RecognitionException.hpp>

#include <string>

namespace talvor {

class NodeMismatchException : public antlr::RecognitionException {
public:
    // No node where any was expected.
    NodeMismatchException();
    // `node` is not (or, with matchNot, is) of type `expecting`.
    NodeMismatchException(const char* const* tokenNames, int numTokens, NodeRef node, int expecting,
                          bool matchNot);
    // `node` is of no type in `set`.
    NodeMismatchException(const char* const* tokenNames, int numTokens, NodeRef node,
                          const antlr::BitSet& set);
    ~NodeMismatchException() noexcept override = default;

    std::string getMessage() const override;

    NodeRef node;

private:
    enum class Kind { anyNode, token, notToken, set };

    std::string tokenName(int tokenType) const;

    Kind kind_ = Kind::anyNode;
    const char* const* tokenNames_ = nullptr;
    int numTokens_ = 0;
    int expecting_ = 0;
    antlr::BitSet set_;
    std::string nodeText_;
};

} // namespace talvor
