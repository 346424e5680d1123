#pragma once

namespace talvor {

namespace resources {

// The program's command ids by name. Entries are added in CommandId.inc only.
enum CommandId : unsigned {
#define TALVOR_COMMAND_ID(name, id) name = id,
#include "resources/CommandId.inc"
#undef TALVOR_COMMAND_ID
};

} // namespace resources

} // namespace talvor
