#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "winuser.h"

namespace platform {

// Which messages a retrieval takes: those for `hwnd` and its children (null: any, with
// the thread's own; (HWND)-1: the thread's own only) within [min, max] (0, 0: all).
struct MessageFilter {
    HWND hwnd = nullptr;
    UINT min = 0;
    UINT max = 0;

    bool AcceptsMessage(UINT message) const {
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
    // Lock held.
    bool AcceptsWindow(HWND target) const;
};

// Messages between windows and threads. "Lock held" functions take the lock of
// LockUser(); the others must be called without it.

// Calls the window's procedure on this thread.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageW: a direct call on the window's own thread; otherwise the message waits
// in the owning thread's queue while this thread handles what is sent to it; windows of
// other processes are asked through their process.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs `work` on the thread that owns `hwnd` and waits for it, as a sent message would.
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& work);

// Lock held: appends a posted message to the queue of the window's thread.
bool PostLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool PostToThreadLocked(DWORD thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Lock held: hands `sent` to the thread; false when the thread has no queue.
bool QueueSentLocked(DWORD thread, const std::shared_ptr<SentMessage>& sent);
// Lock held: waits until `sent` is answered, handling what is sent to this thread.
void AwaitReplyLocked(KernelLock& lock, SentMessage& sent);
// Lock held: handles every message waiting to be sent to this thread; true if any was.
bool HandleIncomingLocked(KernelLock& lock, MessageQueue& queue);
// Lock held: answers a sent message and runs its completion.
void CompleteSentLocked(KernelLock& lock, SentMessage& sent, LRESULT result);

// Lock held: the next message for the filter, sent messages handled first; then posted
// messages, WM_QUIT, WM_PAINT and WM_TIMER, in that order.
bool PeekLocked(KernelLock& lock, MessageQueue& queue, const MessageFilter& filter,
                UINT removeFlags, MSG& out);
// Lock held: whether a retrieval with this filter would find something now.
bool HasMessageLocked(MessageQueue& queue, const MessageFilter& filter);
// Lock held: when the next timer for the filter falls due.
std::optional<PhoneMs> NextTimerLocked(const MessageQueue& queue, const MessageFilter& filter);
// Lock held: waits for a message for the filter, or until `deadline`.
void WaitForMessageLocked(KernelLock& lock, MessageQueue& queue, const MessageFilter& filter,
                          std::optional<PhoneMs> deadline);

// GetMessageW.
BOOL RetrieveMessage(MSG& out, const MessageFilter& filter);
// DispatchMessageW.
LRESULT DispatchToWindow(const MSG& msg);
// Sends WM_PAINT (on the window's thread) and makes sure the window counts as painted
// afterwards.
void DeliverPaint(HWND hwnd);
// GetMessageTime: when the last message this thread retrieved was posted.
LONG LastMessageTime();

}  // namespace platform
