/*
 * Renders the argument vector as one command line through joinCommandLine.
 */
#include "project/build/CommandSpec.h"

#include "core/ProcessHelpers.h"

namespace talvor {

std::string CommandSpec::quotedForDisplay() const {
    return joinCommandLine(argv);
}

} // namespace talvor
