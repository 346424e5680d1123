/*
 * Construction and destruction add nothing to the inherited one-child handling.
 */
#include "symbols/Degree1ExJavaStatement.h"

namespace talvor {

Degree1ExJavaStatement::Degree1ExJavaStatement() = default;

Degree1ExJavaStatement::~Degree1ExJavaStatement() = default;

} // namespace talvor
