#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/kernel/kernel_mutex.h"
#include "platform/user/hotkey_table.h"
#include "platform/user/message_queue.h"
#include "platform/user/timer_list.h"
#include "platform/user/window_table.h"

namespace platform {

// Adds what a control knows of itself (`checked`, `items`, `selected`, `value`) to its
// entry of the window dump.
using WindowDumpHook = std::function<void(HWND, nlohmann::ordered_json&)>;

// Everything the window manager keeps, in one place, guarded by the clock's lock
// (`LockUser`). The modules of this folder work on it; none keeps state of its own.
struct UserState {
    WindowTable windows;
    std::unordered_map<DWORD, std::unique_ptr<MessageQueue>> queues;
    TimerList timers;
    HotkeyTable hotkeys;

    // The phone has one screen, so activation is the device's: the active window is the
    // foreground window, and the focus is within it.
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;

    bool allKeys = false;
    std::array<bool, 256> keyDown{};

    std::uint64_t screenVersion = 0;
    std::function<void()> screenChanged;
    std::uint64_t directoryVersion = 0;  // bumped when a published top-level window changes

    std::map<std::u16string, WindowDumpHook> dumpHooks;  // by lower-case class name

    // The calling thread's queue, made on first use; it goes when the thread ends.
    MessageQueue& QueueOfThisThread();
    MessageQueue* Queue(DWORD thread);
    // The screen's picture changed: wakes whoever waits for it.
    void ScreenChanged();
    void DirectoryChanged() { ++directoryVersion; }
};

UserState& User();
KernelLock LockUser();
// For lookups that change nothing (see KernelReadLock); everything else takes LockUser.
[[nodiscard]] KernelReadLock LockUserToRead();

// Ends what a finished thread left: its windows (without messages: nobody is left to
// handle them), timers, hotkeys and queue. Replies 0 to whatever was sent to it.
void ForgetThread(DWORD thread);

}  // namespace platform
