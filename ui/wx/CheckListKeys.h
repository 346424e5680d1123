#pragma once

class wxCheckListBox;

// Where the keys rest in a check list: the check column's cells carry no text, so a reader would
// have nothing to read there. The keys rest on the row's name instead (its check read with the row),
// and Space checks it from there. UI thread only.
namespace talvor {

class CheckListKeys {
public:
    // Moves the keys' place in the list to the names column, on the row they are on or the first.
    static void restOnNames(wxCheckListBox& list);
};

} // namespace talvor
