#pragma once

#include <memory>
#include <string>

#include "platform/host/desktop.h"

namespace platform {

// The phone's screen in a desktop window through SDL: the frame scaled up with crisp
// pixels, the PC keyboard as the keypad.
class SdlWindow : public DesktopWindow {
public:
    // Null with `error` set when no display can be opened.
    static std::unique_ptr<SdlWindow> Open(int width, int height, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Run(const DesktopCallbacks& callbacks) override;
    static void Wake();
    // The keypad key for a PC key, or 0.
    static unsigned KeypadKeyFor(int sdlKeycode, bool shift);

private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
