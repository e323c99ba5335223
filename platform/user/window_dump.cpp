/*
 * Builds a JSON picture of the window tree in two stages. The first describes all the windows
 * under a single hold of the lock, so that handles, rectangles and focus agree with each other.
 * The second walks the finished JSON, looks up a hook for each window's class, and runs the hooks
 * after the walk with the lock released. A window can therefore disappear between the stages, and
 * a hook may receive a handle that no longer names one.
 */
#include "platform/user/window_dump.h"

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"

namespace platform {

namespace {

// Folds A to Z and leaves other letters alone. It must fold just as WindowManager::SetDumpHook
// does, or the hook lookup misses.
std::u16string LowerCase(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

// A default-constructed value is JSON null, so an absent window is written as null and not as 0.
nlohmann::ordered_json HandleOrNull(HWND hwnd) {
    return hwnd != nullptr ? nlohmann::ordered_json(HandleNumber(hwnd)) : nlohmann::ordered_json();
}

nlohmann::ordered_json RectOf(const RECT& r) {
    // Left, top, width, height: edges 10, 20, 110, 70 give [10, 20, 100, 50].
    return nlohmann::ordered_json::array({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

// Lock held.
nlohmann::ordered_json DescribeLocked(const Window* w, bool topLevel) {
    UserState& user = User();
    nlohmann::ordered_json entry;
    const std::string className = w->cls ? Utf8Of(w->cls->name) : std::string();
    entry["hwnd"] = HandleNumber(w->hwnd);
    if (topLevel) {
        entry["process"] = w->process;
        entry["class"] = className;
        entry["title"] = Utf8Of(w->text);
    } else {
        // Going through int restores the sign, so an id of -1 stored unsigned is written as -1.
        entry["id"] = static_cast<std::int64_t>(static_cast<int>(w->id));
        entry["class"] = className;
        entry["text"] = Utf8Of(w->text);
    }
    entry["visible"] = user.windows.IsShown(w);
    entry["enabled"] = !w->IsDisabledStyle();
    entry["rect"] = RectOf(user.windows.WindowRectOnScreen(w));
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Window* child : user.windows.Children(*w)) {
        children.push_back(DescribeLocked(child, false));
    }
    // A top-level entry has the key even when the list is empty; a childless control omits it.
    if (topLevel || !children.empty()) entry["children"] = std::move(children);
    return entry;
}

}  // namespace

nlohmann::ordered_json DumpWindowTree() {
    nlohmann::ordered_json dump;
    {
        auto lock = LockUser();
        UserState& user = User();
        dump["time"] = Clock::Instance().LocalNow().ToString();
        dump["foreground"] = HandleOrNull(user.active);
        dump["active"] = HandleOrNull(user.active);
        dump["focus"] = HandleOrNull(user.focus);
        nlohmann::ordered_json windows = nlohmann::ordered_json::array();
        for (const Window* w : user.windows.TopLevelWindows()) {
            if (w->destroying) continue;
            windows.push_back(DescribeLocked(w, true));
        }
        dump["windows"] = std::move(windows);
    }
    // Controls add what they know, without the lock: they may ask their windows.
    std::vector<std::pair<nlohmann::ordered_json*, WindowDumpHook>> calls;
    const std::function<void(nlohmann::ordered_json&)> visit = [&](nlohmann::ordered_json& entry) {
        WindowDumpHook hook;
        {
            // Taken for one entry at a time and released before the recursion below. The hook is
            // copied out so that it can be called later without the lock.
            auto lock = LockUser();
            const HWND hwnd = reinterpret_cast<HWND>(entry.value("hwnd", std::uintptr_t{0}));
            const Window* w = User().windows.Get(hwnd);
            if (w != nullptr && w->cls) {
                auto it = User().dumpHooks.find(LowerCase(w->cls->name));
                if (it != User().dumpHooks.end()) hook = it->second;
            }
        }
        if (hook) calls.emplace_back(&entry, hook);
        if (entry.contains("children")) {
            for (auto& child : entry["children"]) visit(child);
        }
    };
    for (auto& window : dump["windows"]) visit(window);
    // Hooks run in the order of the walk, a parent before its children.
    for (auto& [entry, hook] : calls) {
        const HWND hwnd = reinterpret_cast<HWND>((*entry).value("hwnd", std::uintptr_t{0}));
        hook(hwnd, *entry);
    }
    return dump;
}

}  // namespace platform
