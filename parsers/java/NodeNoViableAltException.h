#pragma once

// The tree parser's "no viable alternative" at a node (the runtime's exception carries the
// runtime's node type). A RecognitionException, so the generated catch blocks take it.

#include "symbols/NodeRef.h"

#include <antlr/RecognitionException.hpp>

#include <string>

namespace talvor {

class NodeNoViableAltException : public antlr::RecognitionException {
public:
    explicit NodeNoViableAltException(NodeRef node);
    ~NodeNoViableAltException() noexcept override = default;

    // "unexpected AST node: TEXT", or "unexpected end of subtree" without a node.
    std::string getMessage() const override;

    NodeRef node;
};

} // namespace talvor
