#include "platform/controls/up_down.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls/control_proc.h"
#include "platform/controls/expanded_list.h"
#include "winstring.h"

namespace platform {

namespace {

// The buddies whose window procedure an up-down has taken over, with the procedure it
// replaced and the up-down to ask.
struct BuddyLink {
    HWND upDown = nullptr;
    WNDPROC previous = nullptr;
};

std::mutex& LinksLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
std::map<HWND, BuddyLink>& Links() {
    static auto* links = new std::map<HWND, BuddyLink>();
    return *links;
}

bool FindLink(HWND buddy, BuddyLink& link) {
    std::lock_guard guard(LinksLock());
    auto found = Links().find(buddy);
    if (found == Links().end()) return false;
    link = found->second;
    return true;
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BuddyLink link;
    if (!FindLink(hwnd, link)) return DefWindowProcW(hwnd, message, wParam, lParam);
    std::shared_ptr<UpDown> upDown = ControlState<UpDown>(link.upDown);
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = CallWindowProcW(link.previous, hwnd, message, wParam, lParam);
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (upDown && msg != nullptr && msg->message == WM_KEYDOWN &&
                upDown->WantsKey(static_cast<UINT>(msg->wParam)))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (upDown && upDown->BuddyKey(static_cast<UINT>(wParam))) return 0;
            break;
        case WM_NCDESTROY: {
            {
                std::lock_guard guard(LinksLock());
                Links().erase(hwnd);
            }
            SetWindowLongW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
            break;
        }
        default:
            break;
    }
    return CallWindowProcW(link.previous, hwnd, message, wParam, lParam);
}

void Link(HWND buddy, HWND upDown) {
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongW(buddy, GWL_WNDPROC));
    if (previous == BuddyProc) {
        std::lock_guard guard(LinksLock());
        Links()[buddy].upDown = upDown;
        return;
    }
    {
        std::lock_guard guard(LinksLock());
        Links()[buddy] = BuddyLink{upDown, previous};
    }
    SetWindowLongW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

// Gives the buddy its own procedure back, if `upDown` still holds it.
void Unlink(HWND buddy, HWND upDown) {
    BuddyLink link;
    {
        std::lock_guard guard(LinksLock());
        auto found = Links().find(buddy);
        if (found == Links().end() || found->second.upDown != upDown) return;
        link = found->second;
        Links().erase(found);
    }
    if (IsWindow(buddy) &&
        reinterpret_cast<WNDPROC>(GetWindowLongW(buddy, GWL_WNDPROC)) == BuddyProc)
        SetWindowLongW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
}

bool IsListBox(HWND hwnd) {
    WCHAR name[32] = {};
    return GetClassNameW(hwnd, name, 32) > 0 && lstrcmpiW(name, u"ListBox") == 0;
}

}  // namespace

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<UpDown>(hwnd, message, wParam, lParam);
}

UpDown::UpDown(HWND hwnd, const CREATESTRUCTW& create) : FormControl(hwnd, create) {}

UpDown::~UpDown() {
    if (buddy_ != nullptr) Unlink(buddy_, hwnd_);
}

bool UpDown::BuddyIsList() const { return buddy_ != nullptr && IsListBox(buddy_); }

bool UpDown::WantsKey(UINT vk) const {
    if (vk == VK_RETURN) return (style_ & UDS_EXPANDABLE) != 0 && BuddyIsList();
    if (!(style_ & UDS_ARROWKEYS)) return false;
    return (style_ & UDS_HORZ) ? (vk == VK_LEFT || vk == VK_RIGHT) : (vk == VK_UP || vk == VK_DOWN);
}

bool UpDown::BuddyKey(UINT vk) {
    if (!WantsKey(vk) || !IsWindowEnabled(buddy_)) return false;
    if (vk == VK_RETURN) {
        Expand();
    } else {
        Step(vk == VK_RIGHT || vk == VK_UP ? 1 : -1);
    }
    return true;
}

HWND UpDown::SetBuddy(HWND buddy) {
    const HWND old = buddy_;
    if (old == buddy) {
        Align();
        return old;
    }
    if (old != nullptr) Unlink(old, hwnd_);
    buddy_ = buddy != nullptr && IsWindow(buddy) ? buddy : nullptr;
    if (buddy_ != nullptr) {
        Link(buddy_, hwnd_);
        Align();
    }
    return old;
}

void UpDown::Align() {
    // The phone draws the arrows inside the buddy: the control shrinks to a line at the
    // buddy's edge and leaves the buddy its whole width.
    if (buddy_ == nullptr || !(style_ & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    RECT rect;
    GetWindowRect(buddy_, &rect);
    POINT corner = {(style_ & UDS_ALIGNRIGHT) ? rect.right : rect.left, rect.top};
    ScreenToClient(GetParent(hwnd_), &corner);
    SetWindowPos(hwnd_, nullptr, corner.x, corner.y, 0, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpDown::SetPos(int pos) {
    pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
    if (!(style_ & UDS_SETBUDDYINT) || buddy_ == nullptr || BuddyIsList()) return;
    std::u16string digits;
    for (char c : std::to_string(pos_)) digits.push_back(static_cast<char16_t>(c));
    SetWindowTextW(buddy_, digits.c_str());
}

void UpDown::SelectInList(int at) {
    SendMessageW(buddy_, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    pos_ = at;
    HWND parent = GetParent(buddy_);
    if (parent != nullptr && (GetWindowLongW(buddy_, GWL_STYLE) & LBS_NOTIFY))
        SendMessageW(parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(buddy_)), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(buddy_));
}

void UpDown::Step(int delta) {
    if (BuddyIsList()) {
        const int count = static_cast<int>(SendMessageW(buddy_, LB_GETCOUNT, 0, 0));
        if (count <= 0) return;
        const int current = static_cast<int>(SendMessageW(buddy_, LB_GETCURSEL, 0, 0));
        int next = current < 0 ? 0 : current + delta;
        if (next < 0 || next >= count) {
            if (!(style_ & UDS_WRAP)) return;
            next = (next % count + count) % count;
        }
        if (next != current) SelectInList(next);
        return;
    }
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    if (upper_ < lower_) delta = -delta;
    int next = pos_ + delta;
    if (next < low || next > high) {
        if (!(style_ & UDS_WRAP)) return;
        next = next < low ? high : low;
    }
    SetPos(next);
}

void UpDown::Expand() {
    const int count = static_cast<int>(SendMessageW(buddy_, LB_GETCOUNT, 0, 0));
    std::vector<std::u16string> entries;
    for (int i = 0; i < count; ++i) {
        const auto length =
            static_cast<int>(SendMessageW(buddy_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
        SendMessageW(buddy_, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        entries.push_back(std::move(text));
    }
    const HWND list = buddy_;
    const int current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    const int chosen = ChooseFromExpandedList(GetAncestor(list, GA_ROOT), Text(), entries, current);
    // The form may have changed while the list was open.
    if (chosen < 0 || chosen == current || buddy_ != list || !IsWindow(list)) return;
    SelectInList(chosen);
}

LRESULT UpDown::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (style_ & UDS_AUTOBUDDY) SetBuddy(GetWindow(hwnd_, GW_HWNDPREV));
            return 0;
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wParam)));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(buddy_);
        case UDM_SETRANGE:
            upper_ = static_cast<short>(LOWORD(lParam));
            lower_ = static_cast<short>(HIWORD(lParam));
            SetPos(pos_);
            return 0;
        case UDM_GETRANGE:
            return static_cast<LRESULT>(
                MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_)));
        case UDM_SETRANGE32:
            lower_ = static_cast<int>(wParam);
            upper_ = static_cast<int>(lParam);
            SetPos(pos_);
            return 0;
        case UDM_GETRANGE32:
            if (wParam != 0) *reinterpret_cast<int*>(wParam) = lower_;
            if (lParam != 0) *reinterpret_cast<int*>(lParam) = upper_;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            const int old = pos_;
            SetPos(message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam))
                                         : static_cast<int>(lParam));
            return old;
        }
        case UDM_GETPOS:
        case UDM_GETPOS32:
            if (BuddyIsList()) return SendMessageW(buddy_, LB_GETCURSEL, 0, 0);
            return message == UDM_GETPOS ? static_cast<LRESULT>(static_cast<WORD>(pos_)) : pos_;
        case WM_GETDLGCODE:
            return 0;
        case WM_DESTROY:
            if (buddy_ != nullptr) Unlink(buddy_, hwnd_);
            buddy_ = nullptr;
            return HandleCommon(message, wParam, lParam);
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform
