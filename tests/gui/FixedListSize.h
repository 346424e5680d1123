#pragma once

#include "editing/CompletionListSize.h"

namespace talvor {

// A completion list size kept in two fields, as the settings object keeps it.
struct FixedListSize : CompletionListSize {
    int width = 0;
    int height = 0;
    int completionListWidth() const override { return width; }
    int completionListHeight() const override { return height; }
    void rememberCompletionListSize(int w, int h) override {
        width = w;
        height = h;
    }
};

} // namespace talvor
