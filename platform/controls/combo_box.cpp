/*
 * Implements the window class "ComboBox" as a one-line field whose list opens as a separate
 * full-screen choice. Handle first offers each message to AnswerItemMessage, which works on
 * items_, and only then looks at keys, size and focus. Changes of the selection by key, by list or
 * by message come together in Select, which keeps the window text in step with the entry. items_
 * is changed under stateMutex_ so that Entries can copy it from another thread, while
 * notifications and drawing happen after the lock is released.
 */
#include "platform/controls/combo_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_proc.h"
#include "platform/controls/expanded_list.h"
#include "platform/controls/item_messages.h"

namespace platform {

namespace {

constexpr int kFieldPadding = 8;
constexpr int kArrowBox = 14;
// Opens the list after the message that asked for it has returned.
constexpr UINT kOpenList = WM_USER + 0x300;

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<ComboBox>(hwnd, message, wParam, lParam);
}

ComboBox::ComboBox(HWND hwnd, const CREATESTRUCTW& create)
    : FormControl(hwnd, create), listHeight_(create.cy) {}

ItemList ComboBox::Entries() const {
    std::lock_guard guard(stateMutex_);
    return items_;
}

int ComboBox::FieldHeight() const {
    HDC dc = GetDC(hwnd_);
    const int height = LineHeight(dc) + kFieldPadding;
    ReleaseDC(hwnd_, dc);
    return height;
}

// Asks for the full list height on purpose: the WM_WINDOWPOSCHANGING handler stores that height
// again and cuts the window down to the field. Passing the present window height instead would
// lose the extent of the list.
void ComboBox::FitField() {
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    // WM_WINDOWPOSCHANGING keeps the box one line high.
    SetWindowPos(hwnd_, nullptr, 0, 0, rect.right - rect.left, listHeight_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBox::Select(int at, bool byUser) {
    bool changed = false;
    {
        std::lock_guard guard(stateMutex_);
        changed = items_.Select(at);
    }
    const ItemList::Item* item = items_.At(items_.selected());
    // The text goes straight to DefWindowProcW because Handle refuses WM_SETTEXT with CB_ERR. With
    // no entry selected the text is empty.
    DefWindowProcW(hwnd_, WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(item != nullptr ? item->text.c_str() : u""));
    Redraw();
    if (changed && byUser) Notify(CBN_SELCHANGE);
}

void ComboBox::DropDown() {
    if (dropped_ || !Enabled()) return;
    std::vector<std::u16string> entries;
    entries.reserve(static_cast<std::size_t>(items_.Count()));
    for (int i = 0; i < items_.Count(); ++i) entries.push_back(items_.At(i)->text);
    // Set before the first notification, so a parent that reacts to CBN_DROPDOWN, or a kOpenList
    // that arrives while the list is up, cannot open a second list.
    dropped_ = true;
    Notify(CBN_DROPDOWN);
    // The list is titled with the form's title, which says what is being chosen.
    HWND root = GetAncestor(hwnd_, GA_ROOT);
    std::u16string title = Text();
    if (root != nullptr) {
        const int length = GetWindowTextLengthW(root);
        // Room for the terminating zero is added for the call and cut off again by the number of
        // characters copied: a title of 7 characters gets a buffer of 8 and ends at 7.
        title.assign(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
        title.resize(
            static_cast<std::size_t>(std::max(GetWindowTextW(root, title.data(), length + 1), 0)));
    }
    const int chosen = ChooseFromExpandedList(root, title, entries, items_.selected());
    // The form may have been destroyed while the list was open. The object still lives through the
    // reference ControlProc holds, but its window must not be used any more.
    if (!IsWindow(hwnd_)) return;
    dropped_ = false;
    // A negative result means that nothing was chosen. Choosing the entry already selected sends
    // CBN_SELENDOK without CBN_SELCHANGE.
    if (chosen >= 0) {
        Select(chosen, true);
        Notify(CBN_SELENDOK);
    } else {
        Notify(CBN_SELENDCANCEL);
    }
    Notify(CBN_CLOSEUP);
}

void ComboBox::Paint(HDC dc, const RECT& client) {
    const bool focused = Focused();
    PaintBackground(dc, client, WM_CTLCOLOREDIT, false);
    const COLORREF ink = GetTextColor(dc);
    RECT field = client;
    field.bottom = std::min<LONG>(client.bottom, client.top + FieldHeight());
    form_look::Fill(dc, field, focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
    form_look::DrawFrame(dc, field,
                         focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
    SetTextColor(dc, !Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                     : focused  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : ink);
    RECT text = field;
    text.left += 4;
    text.right -= kArrowBox + 2;
    if (const ItemList::Item* item = items_.At(items_.selected()))
        DrawLabel(dc, item->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The drop-down arrow on its button at the right.
    RECT button = {field.right - 1 - kArrowBox, field.top + 1, field.right - 1, field.bottom - 1};
    form_look::Fill(dc, button, GetSysColor(COLOR_BTNFACE));
    RECT arrow = button;
    // Shrinks the button to an arrow about 6 pixels high: a button 14 by 22 loses 3 on each side
    // and 8 at top and bottom, which leaves 8 by 6.
    InflateRect(&arrow, -3, -((button.bottom - button.top) - 6) / 2);
    form_look::DrawArrow(dc, arrow, form_look::Arrow::kDown,
                         Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
}

LRESULT ComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool changed = false;
    bool answered = false;
    {
        // The lock ends with this block because Select, called below, takes it itself.
        std::lock_guard guard(stateMutex_);
        answered = AnswerItemMessage(items_, kComboBoxMessages, (style_ & CBS_SORT) != 0, message,
                                     wParam, lParam, result, changed);
    }
    if (answered) {
        // The selection in items_ is already right here; the call brings the window text and the
        // picture up to date. A change made by message sends no CBN_SELCHANGE.
        if (changed) Select(items_.selected(), false);
        return result;
    }
    switch (message) {
        case WM_CREATE:
            FitField();
            return 0;
        case WM_SETFONT: {
            // Common handling comes first, so the field is measured after the new font has been
            // dealt with.
            const LRESULT answer = HandleCommon(message, wParam, lParam);
            FitField();
            return answer;
        }
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pos != nullptr && !(pos->flags & SWP_NOSIZE)) {
                // The wanted height is kept before it is cut: a request for 120 with a field of 24
                // leaves listHeight_ at 120 and the window at 24.
                listHeight_ = pos->cy;
                pos->cy = std::min(pos->cy, FieldHeight());
            }
            return 0;
        }
        case WM_GETDLGCODE: {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
                return DLGC_WANTMESSAGE;
            return 0;
        }
        case WM_KEYDOWN: {
            const int selected = items_.selected();
            switch (wParam) {
                case VK_LEFT:
                    // With nothing selected (-1), left gives max(0, -2) = 0 and right gives
                    // min(count - 1, 0) = 0, so either key takes the first entry. At the ends the
                    // index stays where it is.
                    if (items_.Count() > 0) Select(std::max(0, selected - 1), true);
                    return 0;
                case VK_RIGHT:
                    if (items_.Count() > 0)
                        Select(std::min(items_.Count() - 1, selected + 1), true);
                    return 0;
                case VK_RETURN:
                    DropDown();
                    return 0;
                default:
                    return HandleCommon(message, wParam, lParam);
            }
        }
        case WM_CHAR:
            return 0;
        case WM_SETTEXT:
            // The text of a drop-down list is its selected entry.
            return CB_ERR;
        case kOpenList:
            DropDown();
            return 0;
        case CB_SHOWDROPDOWN:
            // Posted, because DropDown does not return until the choice is over, and the sender
            // would wait that long.
            if (wParam != 0 && !dropped_) PostMessageW(hwnd_, kOpenList, 0, 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return dropped_ ? TRUE : FALSE;
        case CB_GETITEMHEIGHT:
            return FieldHeight();
        case CB_GETDROPPEDCONTROLRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr) return CB_ERR;
            GetWindowRect(hwnd_, rect);
            // The answer spans the list height that was asked for, not the one line the window
            // really has.
            rect->bottom = rect->top + listHeight_;
            return CB_OKAY;
        }
        case WM_SETFOCUS:
            Notify(CBN_SETFOCUS);
            return HandleCommon(message, wParam, lParam);
        case WM_KILLFOCUS:
            Notify(CBN_KILLFOCUS);
            return HandleCommon(message, wParam, lParam);
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform
