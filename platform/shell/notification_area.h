#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "wintypes.h"

namespace platform {

// The icons programs show in the title bar, left of the clock. An icon is known by its
// owner window and the owner's id for it, and keeps its place from the add on. The shell
// copies the pixels, so the program may destroy its icon handle right after the call.
class NotificationArea {
public:
    struct Entry {
        HWND owner = nullptr;
        UINT id = 0;
        IconImage image;
    };

    static NotificationArea& Instance();

    // False when an icon of that owner and id is there already, or `icon` is no icon.
    bool Add(HWND owner, UINT id, HICON icon);
    // False when there is no such icon, or `icon` is no icon.
    bool Modify(HWND owner, UINT id, HICON icon);
    bool Delete(HWND owner, UINT id);
    bool Contains(HWND owner, UINT id) const;
    // Every icon of a window that went away.
    void DeleteOwner(HWND owner);
    void Clear();

    // In display order, the oldest first.
    std::vector<Entry> Entries() const;
    // Counts every change: painters compare it to see whether they must draw again.
    std::uint64_t Generation() const;
    // Called after each change, without the area's lock held.
    void SetChangeListener(std::function<void()> listener);

    // An icon as rows of text: '#' an opaque pixel, '.' a see-through one.
    static std::vector<std::string> Rows(const IconImage& image);

private:
    NotificationArea() = default;
    void Changed();

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    std::uint64_t generation_ = 0;
    std::function<void()> listener_;
};

}  // namespace platform
