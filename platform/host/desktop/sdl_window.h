#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The phone's screen in a desktop window: the frame scaled up with crisp pixels, the PC
// keyboard as the keypad. Runs on the host's main thread.
class SdlWindow {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
    };
    struct Callbacks {
        std::function<void(unsigned vk, bool down)> key;
        // Fills the frame to show; false when the phone has nothing new.
        std::function<bool(Frame&)> frame;
        // Saves a screenshot; returns what to tell the user.
        std::function<std::string()> screenshot;
        // True while the phone runs.
        std::function<bool()> running;
    };

    // Null with `error` set when no display can be opened.
    static std::unique_ptr<SdlWindow> Open(int width, int height, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows frames and forwards keys until the window is closed or the phone stops.
    // Returns true when the user closed the window.
    bool Run(const Callbacks& callbacks);
    // From any thread: a new frame or a change of `running()` is waiting.
    static void Wake();
    // The key map, for --help and the F1 key.
    static const char* KeyHelp();
    // The keypad key for a PC key, or 0.
    static unsigned KeypadKeyFor(int sdlKeycode, bool shift);

private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
