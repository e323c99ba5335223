/*
 * Turns the entry messages of list boxes and combo boxes into calls on an ItemList. The caller
 * picks the table of message numbers, and one chain of comparisons serves both kinds of control.
 * Failures of the list (-1 or null) become the table's error value, and `changed` tells the caller
 * when to refresh its view. Nothing here locks or draws; that is left to the caller.
 */
#include "platform/controls/item_messages.h"

#include <cstring>
#include <string>

namespace platform {

// The values are matched to the fields of ItemMessages by position, so a field added or moved
// there must be added or moved in both tables.
const ItemMessages kListBoxMessages = {
    LB_ADDSTRING,       LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
    LB_SETCURSEL,       LB_GETCURSEL,    LB_GETTEXT,      LB_GETTEXTLEN,   LB_FINDSTRING,
    LB_FINDSTRINGEXACT, LB_SELECTSTRING, LB_GETITEMDATA,  LB_SETITEMDATA,  LB_ERR};

const ItemMessages kComboBoxMessages = {
    CB_ADDSTRING,       CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
    CB_SETCURSEL,       CB_GETCURSEL,    CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_FINDSTRING,
    CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_GETITEMDATA,  CB_SETITEMDATA,  CB_ERR};

bool AnswerItemMessage(ItemList& items, const ItemMessages& m, bool sorted, UINT message,
                       WPARAM wParam, LPARAM lParam, LRESULT& result, bool& changed) {
    changed = false;
    const int at = static_cast<int>(wParam);
    // lParam is a text for some messages only; for others it is a buffer or item data, so `text`
    // may be read only in the branches that take one.
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (message == m.add || message == m.insert) {
        std::u16string entry = text != nullptr ? text : u"";
        // `sorted` counts for add alone: an insert goes where wParam says, even if that breaks the
        // order.
        const int made = message == m.add ? items.Add(std::move(entry), sorted)
                                          : items.Insert(at, std::move(entry));
        changed = made >= 0;
        result = made >= 0 ? made : m.error;
    } else if (message == m.remove) {
        const int left = items.Remove(at);
        // Removing the last entry leaves 0, which is a success, so only a negative count is an
        // error.
        changed = left >= 0;
        result = left >= 0 ? left : m.error;
    } else if (message == m.reset) {
        items.Clear();
        changed = true;
        result = 0;
    } else if (message == m.count) {
        result = items.Count();
    } else if (message == m.setSelection) {
        items.Select(at);
        // Set even when the same entry was selected already. An index of -1 clears the selection
        // and still answers with the error value.
        changed = true;
        result = items.Has(at) ? at : m.error;
    } else if (message == m.getSelection) {
        // No selection is -1, which is also the value of LB_ERR and CB_ERR, so it needs no
        // translation.
        result = items.selected();
    } else if (message == m.getText) {
        const ItemList::Item* item = items.At(at);
        auto* out = reinterpret_cast<LPWSTR>(lParam);
        result = m.error;
        if (item != nullptr && out != nullptr) {
            // The extra character is the terminating null, which the returned length leaves out:
            // "abc" copies 4 characters and answers 3.
            std::memcpy(out, item->text.c_str(), (item->text.size() + 1) * sizeof(char16_t));
            result = static_cast<LRESULT>(item->text.size());
        }
    } else if (message == m.getTextLength) {
        const ItemList::Item* item = items.At(at);
        result = item != nullptr ? static_cast<LRESULT>(item->text.size()) : m.error;
    } else if (message == m.find || message == m.findExact || message == m.selectString) {
        const int found = items.Find(at, text != nullptr ? text : u"", message == m.findExact);
        // Of the three searches this one alone moves the selection, and a search without a match
        // leaves it as it was.
        if (message == m.selectString && found >= 0) {
            items.Select(found);
            changed = true;
        }
        result = found >= 0 ? found : m.error;
    } else if (message == m.getData) {
        const ItemList::Item* item = items.At(at);
        result = item != nullptr ? item->data : m.error;
    } else if (message == m.setData) {
        ItemList::Item* item = items.At(at);
        if (item != nullptr) item->data = lParam;
        result = item != nullptr ? 0 : m.error;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
