#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace talvor {

// A lexer's keyword list: words separated by white space, looked up whole and case-sensitively.
class WordList {
public:
    WordList() = default;
    explicit WordList(std::string_view words) { set(words); }

    void set(std::string_view words);
    void setWords(const std::vector<std::string>& words);
    bool contains(std::string_view word) const { return words_.find(word) != words_.end(); }
    bool empty() const { return words_.empty(); }
    bool operator==(const WordList&) const = default;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> words_;
};

} // namespace talvor
