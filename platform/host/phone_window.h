#pragma once

#include <memory>
#include <string>

#include "platform/host/desktop.h"
#include "wintypes.h"

namespace platform {

// The phone in a window of the desktop module: the screen's frames shown as they change,
// the PC keyboard as the keypad, F11 for a screenshot in the current folder.
class PhoneWindow {
public:
    // Null, with `error` set, when the module cannot be loaded or there is no display.
    static std::unique_ptr<PhoneWindow> Open(std::string& error);
    // Before any other thread runs, in a run that will open the window: without a session
    // bus, the window system's libraries would start one of their own (forking a launcher
    // and waiting on it, before the window maps) only to find no input method or screen
    // saver there; they are told there is none.
    static void PrepareProcess();

    // Shows the phone until `programEnded` or `goingDown` (when not null) is set, or the
    // user closes the window: true then. The window stays open until this object goes.
    bool Run(HANDLE programEnded, HANDLE goingDown);

private:
    PhoneWindow(const DesktopModule* desktop, std::unique_ptr<DesktopWindow> window)
        : desktop_(desktop), window_(std::move(window)) {}

    const DesktopModule* desktop_;
    std::unique_ptr<DesktopWindow> window_;
};

}  // namespace platform
