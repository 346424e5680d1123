#pragma once

#include "core/PathUtils.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rules the JDK, run and web-server profile lists share: the name of a duplicate, which profile a
// delete refuses, which profile becomes the default, and the order of a sorted column. T is the
// profile class; ProfileTraits<T> (beside each list's dialog) says how to read its name and flags.
namespace talvor {

// Why a profile may not be deleted.
enum class DeleteRefusal { None, Default, BuiltIn, PreInstalled };

// The first name "SOURCE" + copyFormat with "%d" = 1, 2, ... that no name of the list bears,
// letter case ignored.
std::string duplicateProfileName(const std::vector<std::string>& names, const std::string& source,
                                 std::string_view copyFormat);

// The sort state of a list's header: a click on the sorted column flips the direction, a click on
// another column sorts it ascending.
struct ProfileSortState {
    int column = -1;
    bool ascending = true;

    void click(int clicked) {
        ascending = clicked == column ? !ascending : true;
        column = clicked;
    }
};

// The row order for a column's texts: ascending ignoring letter case (case then decides), rows with
// equal texts keeping their order; descending is the reverse of that.
std::vector<std::size_t> sortedRowOrder(const std::vector<std::string>& texts, bool ascending);

template <class T, class Traits>
class ProfileListRules {
public:
    using List = std::vector<std::unique_ptr<T>>;

    static std::vector<std::string> names(const List& list) {
        std::vector<std::string> result;
        result.reserve(list.size());
        for (const auto& profile : list)
            result.push_back(Traits::name(*profile));
        return result;
    }

    static std::string duplicateName(const List& list, const T& source, std::string_view copyFormat) {
        return duplicateProfileName(names(list), Traits::name(source), copyFormat);
    }

    // The reason the profile may not go, checked in the order the lists report them.
    static DeleteRefusal deleteRefusal(const T& profile, const T* defaultProfile) {
        if (Traits::isBuiltIn(profile))
            return DeleteRefusal::BuiltIn;
        if (Traits::isPreInstalled(profile))
            return DeleteRefusal::PreInstalled;
        if (&profile == defaultProfile)
            return DeleteRefusal::Default;
        return DeleteRefusal::None;
    }

    // The default after a profile joined the list or was edited: kept when there is one; otherwise
    // the only profile of the list (a first profile becomes the default).
    static T* defaultAfterChange(const List& list, T* currentDefault) {
        if (currentDefault != nullptr)
            return currentDefault;
        return list.size() == 1 ? list.front().get() : nullptr;
    }

    // Whether another profile of the list bears the trimmed name (letter case counts).
    static bool nameTaken(const List& list, const T* edited, std::string_view trimmedName) {
        return std::any_of(list.begin(), list.end(), [&](const auto& profile) {
            return profile.get() != edited && trimmedProfileName(Traits::name(*profile)) == trimmedName;
        });
    }

    static std::string trimmedProfileName(std::string_view name) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!name.empty() && blank(name.front()))
            name.remove_prefix(1);
        while (!name.empty() && blank(name.back()))
            name.remove_suffix(1);
        return std::string(name);
    }
};

} // namespace talvor
