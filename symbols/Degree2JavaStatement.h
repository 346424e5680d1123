#pragma once

#include "symbols/JavaStatement.h"

namespace talvor {

// An if statement: the then branch and the else branch.
class Degree2JavaStatement : public JavaStatement {
public:
    Degree2JavaStatement();
    ~Degree2JavaStatement() override;

    // The first child is the then branch, the next the else branch; a third replaces the else.
    void addChild(const StatementRef& child) override;
    void collectChildren(std::vector<JavaStatement*>& children) const override;

    StatementRef firstChild;
    StatementRef secondChild;
};

} // namespace talvor
