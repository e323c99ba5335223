/*
 * Keeps the title bar's icons as copied pixels in one list under a mutex. Add and Modify read the
 * pixels before taking the lock; every successful change then edits the list and raises the
 * generation under it, and calls Changed after releasing it. A call that changes nothing leaves
 * the generation alone and tells nobody.
 */
#include "platform/shell/notification_area.h"

#include <algorithm>

namespace platform {

NotificationArea& NotificationArea::Instance() {
    static NotificationArea area;
    return area;
}

bool NotificationArea::Add(HWND owner, UINT id, HICON icon) {
    std::optional<IconImage> image = IconPixels(icon);
    if (!image) return false;
    {
        std::lock_guard guard(lock_);
        const bool exists = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.owner == owner && e.id == id;
        });
        // A second add does not replace the picture; that is what Modify is for.
        if (exists) return false;
        entries_.push_back({owner, id, std::move(*image)});
        ++generation_;
    }
    Changed();
    return true;
}

bool NotificationArea::Modify(HWND owner, UINT id, HICON icon) {
    std::optional<IconImage> image = IconPixels(icon);
    if (!image) return false;
    {
        std::lock_guard guard(lock_);
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.owner == owner && e.id == id; });
        if (found == entries_.end()) return false;
        // Replaced in place, so the icon keeps its position in the row.
        found->image = std::move(*image);
        ++generation_;
    }
    Changed();
    return true;
}

bool NotificationArea::Delete(HWND owner, UINT id) {
    {
        std::lock_guard guard(lock_);
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.owner == owner && e.id == id; });
        if (found == entries_.end()) return false;
        entries_.erase(found);
        ++generation_;
    }
    Changed();
    return true;
}

bool NotificationArea::Contains(HWND owner, UINT id) const {
    std::lock_guard guard(lock_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && e.id == id; });
}

void NotificationArea::DeleteOwner(HWND owner) {
    {
        std::lock_guard guard(lock_);
        const auto before = entries_.size();
        std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
        // However many icons the window had, their removal counts as one change; with none,
        // nothing is announced.
        if (entries_.size() == before) return;
        ++generation_;
    }
    Changed();
}

void NotificationArea::Clear() {
    {
        std::lock_guard guard(lock_);
        if (entries_.empty()) return;
        entries_.clear();
        ++generation_;
    }
    Changed();
}

std::vector<NotificationArea::Entry> NotificationArea::Entries() const {
    std::lock_guard guard(lock_);
    // A copy, so the caller can draw from it without the lock while other threads change the list.
    return entries_;
}

std::uint64_t NotificationArea::Generation() const {
    std::lock_guard guard(lock_);
    return generation_;
}

void NotificationArea::SetChangeListener(std::function<void()> listener) {
    std::lock_guard guard(lock_);
    listener_ = std::move(listener);
}

void NotificationArea::Changed() {
    std::function<void()> listener;
    {
        std::lock_guard guard(lock_);
        // The listener is copied and called outside the lock, because the mutex is not recursive:
        // a listener that calls Entries would otherwise deadlock. One that was just replaced may
        // therefore still get a last call.
        listener = listener_;
    }
    if (listener) listener();
}

std::vector<std::string> NotificationArea::Rows(const IconImage& image) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(std::max(image.height, 0)));
    for (int y = 0; y < image.height; ++y) {
        // Each row starts see-through and opaque pixels are marked: three pixels with only the
        // middle one opaque give ".#.". A negative width counts as zero instead of turning into a
        // huge size.
        std::string row(static_cast<std::size_t>(std::max(image.width, 0)), '.');
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y).opaque) row[static_cast<std::size_t>(x)] = '#';
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace platform
