#include "editors/assist/MemberListText.h"

namespace talvor {

std::string MemberListText::withImageMark(std::string_view text, char separator, char typeSeparator,
                                          char mark) {
    std::string out(text);
    for (std::size_t end = 0; end <= out.size();) {
        std::size_t next = out.find(separator, end);
        if (next == std::string::npos)
            next = out.size();
        // The entry [end, next): its image is the separator and one digit that close it.
        if (next - end >= 2 && out[next - 2] == typeSeparator && out[next - 1] >= '0' && out[next - 1] <= '9')
            out[next - 2] = mark;
        end = next + 1;
    }
    return out;
}

} // namespace talvor
