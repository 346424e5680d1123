#pragma once

namespace talvor {

// Where the completion list's size is remembered between lists and sessions (the settings object's
// "autoComplete" width and height, in pixels). 0 in either means "none": the list sizes itself. Each
// size the user gives a list by its grip is remembered.
class CompletionListSize {
public:
    virtual ~CompletionListSize() = default;
    virtual int completionListWidth() const = 0;
    virtual int completionListHeight() const = 0;
    virtual void rememberCompletionListSize(int width, int height) = 0;
};

} // namespace talvor
