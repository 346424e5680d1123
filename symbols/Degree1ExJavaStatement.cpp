#include "symbols/Degree1ExJavaStatement.h"

Degree1ExJavaStatement::Degree1ExJavaStatement() = default;

Degree1ExJavaStatement::~Degree1ExJavaStatement() = default;
