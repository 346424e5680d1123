#pragma once

#include <cstdint>
#include <unordered_map>

namespace talvor {

class CodeUnit;

// The units already asked during one lookup-scope collection or member collection; a unit found
// here is not appended or collected again, which also ends walks over cyclic supertypes.
class VisitedUnits {
public:
    VisitedUnits() = default;

    // Enters the unit with the next visiting number; false when it was already there.
    bool enter(const CodeUnit* unit);
    bool contains(const CodeUnit* unit) const;
    std::size_t size() const { return units_.size(); }

private:
    std::uint16_t counter_ = 0;
    std::unordered_map<const CodeUnit*, std::uint16_t> units_;
};

} // namespace talvor
