#include "platform/SystemError.h"

#include <cstring>

namespace talvor::platform {

std::string getSystemErrorText(int code) {
    char buffer[256] = {};
    // The GNU strerror_r returns a pointer that may or may not be into the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    if (text == nullptr || *text == '\0' || std::strncmp(text, "Unknown error", 13) == 0)
        return "Unknown Error";
    return text;
}

} // namespace talvor::platform
