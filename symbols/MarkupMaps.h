#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace talvor {

// The element properties that the markup model consults: `elements` by element name in lower
// case; `sets` names the element sets the tables were filled with, each with a description. The markup model
// fills both once per process, before its first tag; afterwards they never change, so parses on any thread
// read them without a lock.
class MarkupMaps {
public:
    struct Element {
        std::string endTagKind; // "F": the element has no end tag; "O": its end tag is optional
    };
    using Map = std::map<std::string, Element, std::less<>>;
    using SetMap = std::map<std::string, std::string, std::less<>>;

    // Runs `fill` over (sets, elements) the first time only; a concurrent caller waits for it.
    void fillOnce(const std::function<void(SetMap& sets, Map& elements)>& fill);
    bool isFilled() const { return filled_.load(std::memory_order_acquire); }

    // Empty until filled.
    const SetMap& sets() const;
    const Map& elements() const;

private:
    template <typename T>
    static const T& none();

    std::once_flag once_;
    std::atomic<bool> filled_{false};
    SetMap sets_;
    Map elements_;
};

} // namespace talvor
