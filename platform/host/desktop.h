#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mm/wave_sink.h"

namespace platform {

// The desktop front end: the phone's screen in a window and its sound on the sound card.
// It lives in a module of its own, loaded only by a run that shows the phone, so that the
// phone's other processes (headless, and started many times a day) do not load the
// window system's libraries.
struct DesktopFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
};

struct DesktopCallbacks {
    std::function<void(unsigned vk, bool down)> key;
    // Fills the frame to show; false when the phone has nothing new.
    std::function<bool(DesktopFrame&)> frame;
    // Saves a screenshot; returns what to tell the user.
    std::function<std::string()> screenshot;
    // True while the phone runs.
    std::function<bool()> running;
};

class DesktopWindow {
public:
    virtual ~DesktopWindow() = default;
    // Shows frames and forwards keys until the window is closed or the phone stops.
    // Returns true when the user closed the window. Runs on the host's main thread.
    virtual bool Run(const DesktopCallbacks& callbacks) = 0;
};

// What the module offers.
struct DesktopModule {
    // Null with `error` set when no display can be opened.
    std::unique_ptr<DesktopWindow> (*openWindow)(int width, int height, std::string& error);
    // From any thread: a new frame or a change of `running()` is waiting.
    void (*wake)();
    // The sound card as a sink of the phone's sound; null with `error` set when there is none.
    std::unique_ptr<WaveSink> (*openSpeakers)(std::string& error);
};

// The module beside the executable, loaded on first use; null with `error` set when it
// cannot be loaded.
const DesktopModule* LoadDesktop(std::string& error);

// The window's key map, for --help and the F1 key.
const char* DesktopKeyHelp();

}  // namespace platform

// The module's one export.
extern "C" const platform::DesktopModule* OrlivanDesktopModule();
