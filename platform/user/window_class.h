#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "winuser.h"

namespace platform {

// A registered window class: what every window of the class starts with.
struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::u16string menuName;
};

// The classes of this process. Names compare without regard to case, as the platform's
// do; a class is named by its text or by its atom (MAKEINTATOM).
class ClassTable {
public:
    static ClassTable& Instance();

    // 0 when the class exists already or the description is unusable; the error is
    // left in `error`.
    ATOM Register(const WNDCLASSW& description, DWORD& error);
    bool Unregister(LPCWSTR nameOrAtom);
    std::shared_ptr<const WindowClass> Find(LPCWSTR nameOrAtom) const;
    std::size_t Count() const;
    // Whether two names name the same class. Inline: FindWindowW asks it for every window.
    static bool SameName(std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char16_t x = a[i];
            char16_t y = b[i];
            if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
            if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
            if (x != y) return false;
        }
        return true;
    }

private:
    ClassTable() = default;
    static std::u16string Key(std::u16string_view name);
    std::shared_ptr<const WindowClass> FindLocked(LPCWSTR nameOrAtom) const;

    // A leaf lock: nothing is called while it is held.
    mutable std::mutex lock_;
    std::map<std::u16string, std::shared_ptr<const WindowClass>> byName_;
    ATOM nextAtom_ = 0xC000;
};

}  // namespace platform
