#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/keyboard.h"
#include "platform/user/user_state.h"
#include "winuser.h"

namespace platform {

// What the shell and the front ends use of the window manager beyond the phone's API.
class WindowManager {
public:
    static WindowManager& Instance();

    // --- the screen ---
    // The screen as the visible top-level windows make it, from the bottom of the
    // z-order up, each cut by its window region; black where no window is. `screen` is
    // made the screen's size. In virtual time it also shows what was drawn and not yet
    // handed over; call it from a platform thread then, so that no other thread draws.
    void ComposeScreen(Surface& screen);
    // Counts every change of the picture (drawing handed over, windows shown, hidden,
    // moved or restacked).
    std::uint64_t ScreenVersion();
    // Waits (a platform wait, or a plain one on a host thread) until the version differs
    // from `seen` or the phone's clock reaches `deadline`; returns the version.
    std::uint64_t WaitForScreenChange(std::uint64_t seen, std::optional<PhoneMs> deadline);
    // Called, with the window manager's lock held, on every change of the picture. It
    // must return quickly and call nothing of the platform (an SDL front end pushes an
    // event).
    void SetScreenChangedCallback(std::function<void()> callback);

    // --- the window dump of the automation contract ---
    // {"time", "foreground", "active", "focus", "windows": [...]}, top-level windows from
    // the top of the z-order down, each with its children. Hooks add what controls know.
    nlohmann::ordered_json DumpWindows();
    // `hook` adds to the entry of every window of the class (case ignored).
    void SetDumpHook(const std::u16string& className, WindowDumpHook hook);

    // --- leak checks ---
    std::size_t WindowCount();
    std::size_t TimerCount();
    std::size_t HotkeyCount();

private:
    WindowManager() = default;
};

}  // namespace platform
