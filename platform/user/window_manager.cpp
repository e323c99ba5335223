/*
 * Gives the shell and front ends one entry to the screen, the window dump and the counts. It keeps
 * no state of its own: the methods take the window manager's lock and work on the shared
 * UserState.
 */
#include "platform/user/window_manager.h"

#include "platform/hardware/current_model.h"
#include "platform/user/screen_composer.h"
#include "platform/user/window_dump.h"
#include "platform/user/window_painter.h"

namespace platform {

WindowManager& WindowManager::Instance() {
    // Allocated and not deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static WindowManager* manager = new WindowManager;
    return *manager;
}

void WindowManager::ComposeScreen(Surface& screen) {
    const ScreenModel& model = CurrentModel().screen;
    // A surface that has the wrong size or does not own its pixels is replaced; otherwise it is
    // reused.
    if (screen.width() != model.width || screen.height() != model.height || !screen.owned())
        screen = Surface(model.width, model.height);
    auto lock = LockUser();
    // Brings in drawing not yet handed over, leaving the dirty areas for the drawing thread's own
    // present.
    if (Clock::Instance().IsVirtual()) PresentAllLocked();
    ComposeScreenLocked(screen);
}

std::uint64_t WindowManager::ScreenVersion() {
    auto lock = LockUser();
    return User().screenVersion;
}

std::uint64_t WindowManager::WaitForScreenChange(std::uint64_t seen,
                                                 std::optional<PhoneMs> deadline) {
    auto lock = LockUser();
    // Returns at once if the version already differs from the caller's.
    Clock::Instance().Wait(
        lock, [&] { return User().screenVersion != seen; }, deadline);
    return User().screenVersion;
}

void WindowManager::SetScreenChangedCallback(std::function<void()> callback) {
    auto lock = LockUser();
    User().screenChanged = std::move(callback);
}

nlohmann::ordered_json WindowManager::DumpWindows() { return DumpWindowTree(); }

void WindowManager::SetDumpHook(const std::u16string& className, WindowDumpHook hook) {
    // Folded like the class name in DumpWindowTree, which looks hooks up by this key.
    std::u16string key = className;
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    auto lock = LockUser();
    User().dumpHooks[key] = std::move(hook);
}

std::size_t WindowManager::WindowCount() {
    auto lock = LockUser();
    return User().windows.Count();
}

std::size_t WindowManager::TimerCount() {
    auto lock = LockUser();
    return User().timers.Count();
}

std::size_t WindowManager::HotkeyCount() {
    auto lock = LockUser();
    return User().hotkeys.Count();
}

}  // namespace platform
