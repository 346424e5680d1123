#pragma once

#include <string>

namespace talvor::platform {

// The system's description of an errno value; "Unknown Error" when the system has none.
std::string getSystemErrorText(int code);

} // namespace talvor::platform
