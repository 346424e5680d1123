#pragma once

#include "parsers/java/TAdvNode.h"

#include <string>
#include <utility>

// A tag of a page's tag tree: a ranged node that owns its text. Tag texts carry attribute values
// and change with every edit, so they are not kept in the process-wide pool of node texts, which
// never frees.
class HtmlTagNode : public TAdvNode {
public:
    HtmlTagNode() = default;
    HtmlTagNode(const HtmlTagNode& other);
    HtmlTagNode& operator=(const HtmlTagNode&) = delete;

    static antlr::RefAST factory();

    antlr::RefAST clone() const override;
    std::string getText() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    void takeText(std::string&& text) { text_ = std::move(text); }
    // The text without a copy.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
