/*
 * Connects the running phone to a window of the desktop module. Open loads the module and makes
 * the window; Run then hands it callbacks for keys, frames and screenshots and stays in its loop.
 * A watcher thread turns the end of the program or of the phone into a flag and a wake-up, which
 * is how that loop learns of it.
 */
#include "platform/host/phone_window.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/hardware/current_model.h"
#include "platform/host/phone_screen.h"
#include "platform/host/unused_pages.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "winbase.h"

namespace platform {

namespace {

// A screenshot from the window: a new numbered file in the current folder.
std::string SaveWindowScreenshot() {
    // The first free number is used: with files 1 and 2 present, the picture goes to
    // orlivan-screen-3.png. A failed write ends the search and is reported.
    for (int n = 1; n < 10000; ++n) {
        const std::string name = "orlivan-screen-" + std::to_string(n) + ".png";
        if (std::filesystem::exists(name)) continue;
        return WritePhoneScreenshot(name) ? "orlivan: screenshot " + name
                                          : "orlivan: cannot write " + name;
    }
    return "orlivan: too many screenshots here";
}

}  // namespace

void PhoneWindow::PrepareProcess() {
    // An address no bus library can use: the connection fails at once, without a launch.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

std::unique_ptr<PhoneWindow> PhoneWindow::Open(std::string& error) {
    const DesktopModule* desktop = LoadDesktop(error);
    if (desktop == nullptr) return nullptr;
    std::unique_ptr<DesktopWindow> window =
        desktop->openWindow(CurrentModel().screen.width, CurrentModel().screen.height, error);
    if (!window) return nullptr;
    return std::unique_ptr<PhoneWindow>(new PhoneWindow(desktop, std::move(window)));
}

bool PhoneWindow::Run(HANDLE programEnded, HANDLE goingDown) {
    std::fputs(DesktopKeyHelp(), stdout);
    std::fflush(stdout);
    // A value the version counter will not have at the start, so the first frame is drawn even if
    // nothing changes.
    std::uint64_t shown = ~std::uint64_t{0};
    WindowManager::Instance().SetScreenChangedCallback(desktop_->wake);
    // Shared with the watcher, which a window closed by the user leaves waiting.
    auto running = std::make_shared<std::atomic<bool>>(true);
    // Wakes the window when the program has ended or the phone goes down.
    std::thread watcher([programEnded, goingDown, running, desktop = desktop_] {
        const HANDLE waits[] = {programEnded, goingDown};
        // The count leaves a null goingDown out of the wait.
        WaitLettingGoOfUnusedPages(goingDown != nullptr ? 2 : 1, waits);
        *running = false;
        // The flag is cleared before this, so the woken window already finds it false.
        desktop->wake();
    });
    DesktopCallbacks callbacks;
    callbacks.key = [](unsigned vk, bool down) { PressKey(vk, down, KeySource::Keypad); };
    callbacks.frame = [&shown](DesktopFrame& frame) {
        // Read before composing: a change that comes in between gives a newer version, and so
        // another frame.
        const std::uint64_t version = WindowManager::Instance().ScreenVersion();
        if (version == shown) return false;
        shown = version;
        const Surface screen = ComposedPhoneScreen();
        frame.width = screen.width();
        frame.height = screen.height();
        frame.pixels.resize(static_cast<std::size_t>(frame.width) *
                            static_cast<std::size_t>(frame.height));
        // The frame's rows follow each other without gaps, row y starting at y * width.
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* row = screen.Row(y);
            std::copy(row, row + frame.width,
                      frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
        }
        return true;
    };
    callbacks.screenshot = SaveWindowScreenshot;
    callbacks.running = [running] { return running->load(); };
    const bool closed = window_->Run(callbacks);
    WindowManager::Instance().SetScreenChangedCallback(nullptr);
    // After a close by the user the watcher may still be waiting, and a join would hang; otherwise
    // it has cleared the flag and is about to end.
    if (closed)
        watcher.detach();
    else
        watcher.join();
    return closed;
}

}  // namespace platform
