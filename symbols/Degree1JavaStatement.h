#pragma once

#include "symbols/JavaStatement.h"

namespace talvor {

// A statement with one nested statement: labeled, while, do, synchronized (and, through
// Degree1ExJavaStatement, for and catch). Its scope tables hold what it declares itself.
class Degree1JavaStatement : public JavaStatement {
public:
    Degree1JavaStatement();
    ~Degree1JavaStatement() override;

    // Holds the child, replacing an earlier one, then links it.
    void addChild(const StatementRef& child) override;
    void collectChildren(std::vector<JavaStatement*>& children) const override;

    StatementRef child;
};

} // namespace talvor
