#pragma once

#include "symbols/Degree1JavaStatement.h"

namespace talvor {

// The one-child statements that declare variables of their own: for (init variables), enhanced
// for (the loop variable) and catch (the caught parameter). Differs only in its class.
class Degree1ExJavaStatement : public Degree1JavaStatement {
public:
    Degree1ExJavaStatement();
    ~Degree1ExJavaStatement() override;
};

} // namespace talvor
