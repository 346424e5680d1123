#pragma once

#include "symbols/LSymbol.h"
#include "symbols/ParseError.h"

#include <list>

// The symbol of one source file: the scope of its classes and the keeper of its diagnostics.
class SourceFileInfo : public LSymbol {
public:
    SourceFileInfo();
    ~SourceFileInfo() override;

    SourceFileInfo* getSourceFile() const override;

    // Code page of the file's text, used to turn node texts into Strings.
    int codePage = 65001;
    // Syntax errors and the model's findings at declarations and names.
    std::list<ParseError> errors;
    // Findings of the type checks of expressions.
    std::list<ParseError> expressionErrors;
};
