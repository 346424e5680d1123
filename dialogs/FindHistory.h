#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The texts searched last, newest first, as a find combo lists them: a text searched again moves to
// the top (an entry differing only in case is replaced), and the oldest drops out past the capacity.
namespace talvor {

class FindHistory {
public:
    static constexpr std::size_t kCapacity = 16;

    // An empty text is not kept.
    void add(const std::string& text);
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

} // namespace talvor
