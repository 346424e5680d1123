#include "symbols/StatementScopeTables.h"

StatementScopeTables::StatementScopeTables()
    : classes(ArrayBase::withSize(0)), variables(ArrayBase::withSize(0)),
      anonymousClasses(ArrayBase::withSize(0)) {}
