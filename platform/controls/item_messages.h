#pragma once

#include "platform/controls/item_list.h"
#include "winuser.h"

namespace platform {

// The numbers of the messages a list box (LB_) or a combo box (CB_) answers about its
// entries: the same requests under two sets of numbers.
struct ItemMessages {
    UINT add;
    UINT insert;
    UINT remove;
    UINT reset;
    UINT count;
    UINT setSelection;
    UINT getSelection;
    UINT getText;
    UINT getTextLength;
    UINT find;
    UINT findExact;
    UINT selectString;
    UINT getData;
    UINT setData;
    LRESULT error;
};

extern const ItemMessages kListBoxMessages;
extern const ItemMessages kComboBoxMessages;

// Answers `message` when it is one of `messages`, into `result`; false for any other.
// `changed` says whether the entries or the selection changed. A text is copied whole into
// the caller's buffer, which must hold it (as LB_GETTEXTLEN says).
bool AnswerItemMessage(ItemList& items, const ItemMessages& messages, bool sorted, UINT message,
                       WPARAM wParam, LPARAM lParam, LRESULT& result, bool& changed);

}  // namespace platform
