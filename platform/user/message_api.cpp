// Message queues: retrieval, posting, sending and waiting, and the timers.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/any_window.h"
#include "platform/user/keyboard.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

MessageFilter FilterOf(HWND hwnd, UINT min, UINT max) {
    MessageFilter f;
    f.hwnd = hwnd;
    f.min = min;
    f.max = max;
    return f;
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The character a key gives, or 0.
WCHAR CharacterOf(UINT vk, bool shift) {
    // Digit codes equal their characters, and Shift does not change them.
    if (vk >= '0' && vk <= '9') return static_cast<WCHAR>(vk);
    // Letter codes are the capitals, so without Shift 'B' becomes 'B' - 'A' + 'a' = 'b'.
    if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
    switch (vk) {
        case VK_TSTAR:
            return u'*';
        case VK_TPOUND:
            return u'#';
        case VK_SPACE:
            return u' ';
        case VK_RETURN:
            return u'\r';
        case VK_BACK:
            return u'\b';
        case VK_ESCAPE:
            return 0x1B;
        case VK_TAB:
            return u'\t';
        // Keys such as the arrows give no character, and TranslateMessage then queues nothing.
        default:
            return 0;
    }
}

}  // namespace

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (lpMsg == nullptr) {
        // Minus one sets the error apart from the 0 that stands for WM_QUIT. It is not zero, so a
        // loop that tests only for zero goes on.
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return RetrieveMessage(*lpMsg, FilterOf(hWnd, wMsgFilterMin, wMsgFilterMax));
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (lpMsg == nullptr) return FALSE;
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    if (PeekLocked(lock, queue, FilterOf(hWnd, wMsgFilterMin, wMsgFilterMax), wRemoveMsg, *lpMsg))
        return TRUE;
    // Nothing to do: what was drawn goes to the screen.
    PresentThreadLocked(queue.thread());
    return FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    // IsKeyDown takes the user lock itself, so it is called before the lock is taken here.
    const WCHAR c = CharacterOf(static_cast<UINT>(lpMsg->wParam), IsKeyDown(VK_SHIFT));
    if (c == 0) return FALSE;
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    // The character comes before anything queued after its key.
    MSG msg = *lpMsg;
    // The window and lParam of the key are kept; only the message number and wParam change.
    msg.message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    msg.wParam = c;
    queue.posted().push_front(msg);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    if (lpMsg == nullptr) return 0;
    return DispatchToWindow(*lpMsg);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd == nullptr) return PostThreadMessageW(CurrentThreadId(), Msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        WindowLock lock;
        // A window that refuses the message is passed over, and the broadcast still succeeds.
        const std::vector<HWND> order = lock.windows().topLevels();
        for (HWND h : order) PostLocked(h, Msg, wParam, lParam);
        return TRUE;
    }
    {
        // The lock ends with this block, before the message is forwarded. Forwarding is tried only
        // for a handle that is not found here.
        WindowLock lock;
        if (PostLocked(hWnd, Msg, wParam, lParam)) return TRUE;
        // A window that is being destroyed takes no more messages.
        if (lock.Find(hWnd) != nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    return ForwardedOrFailed(ForwardPost(hWnd, Msg, wParam, lParam), false) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto lock = LockUser();
    // A thread that has no queue yet gets one here, so it can post to itself before it first
    // retrieves a message. For another thread nothing is created.
    if (idThread == CurrentThreadId()) User().QueueOfThisThread();
    if (!PostToThreadLocked(idThread, nullptr, Msg, wParam, lParam)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    auto lock = LockUser();
    User().QueueOfThisThread().PostQuit(nExitCode);
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd == HWND_BROADCAST) {
        std::vector<HWND> order;
        {
            // Only the list is copied under the lock. The sends run window procedures, which may
            // create or destroy windows, so they work on the copy with the lock released.
            WindowLock lock;
            order = lock.windows().topLevels();
        }
        for (HWND h : order) SendToWindow(h, Msg, wParam, lParam);
        return 0;
    }
    return SendToWindow(hWnd, Msg, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT uTimeout,
                            PDWORD_PTR lpdwResult) {
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    // Windows of the calling thread, and handles not found here, are sent to directly; the timeout
    // plays no part for them.
    if (w == nullptr || w->thread == CurrentThreadId()) {
        lock.Unlock();
        // After the unlock `w` is only compared with null and not read through, because the window
        // may be gone by then.
        const bool exists = w != nullptr || IsWindow(hWnd);
        if (!exists) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        const LRESULT result = SendToWindow(hWnd, Msg, wParam, lParam);
        if (lpdwResult != nullptr) *lpdwResult = static_cast<DWORD_PTR>(result);
        return 1;
    }
    // The message is shared with the receiving thread's queue, so the receiver can still work with
    // it after this call has timed out.
    auto sent = SentMessage::Of(hWnd, Msg, wParam, lParam);
    if (!QueueSentLocked(w->thread, sent)) return 0;
    MessageQueue& self = lock.user().QueueOfThisThread();
    Clock& clock = Clock::Instance();
    const PhoneMs deadline = clock.Now() + uTimeout;
    while (!sent->done) {
        // Messages sent to this thread are handled during the wait; otherwise two threads sending
        // to each other would both stand still. The deadline is looked at only when none is left,
        // so the call can last longer than uTimeout.
        if (HandleIncomingLocked(lock.kernel(), self)) continue;
        if (clock.Now() >= deadline) break;
        // Wakes for the reply, for a message sent to this thread or at the deadline, and the loop
        // then finds out which it was.
        clock.Wait(
            lock.kernel(), [&] { return sent->done || !self.incoming().empty(); }, deadline);
    }
    if (!sent->done) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (lpdwResult != nullptr) *lpdwResult = static_cast<DWORD_PTR>(sent->result);
    return 1;
}

BOOL SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr) {
        lock.Unlock();
        return ForwardedOrFailed(ForwardPost(hWnd, Msg, wParam, lParam), false) ? TRUE : FALSE;
    }
    // In the window's own thread the procedure runs at once, after the unlock, and its result is
    // dropped. For another thread the message is queued and nobody waits for it.
    if (w->thread == CurrentThreadId()) {
        lock.Unlock();
        CallProcedure(hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    return QueueSentLocked(w->thread, SentMessage::Of(hWnd, Msg, wParam, lParam)) ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT lResult) {
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    if (queue.handling().empty()) return FALSE;
    // Sends can nest, and the last entry is the one being handled innermost. That is the one the
    // reply belongs to.
    std::shared_ptr<SentMessage> sent = queue.handling().back();
    // A message can be answered once; a second reply returns FALSE and leaves the first result in
    // place.
    if (sent->done) return FALSE;
    sent->replied = true;
    // The sender gets its result now, while the procedure that called ReplyMessage is still
    // running.
    CompleteSentLocked(lock, *sent, lResult);
    return TRUE;
}

BOOL InSendMessage() {
    auto lock = LockUser();
    // A plain lookup: a thread without a queue is not given one just for asking.
    MessageQueue* queue = User().Queue(CurrentThreadId());
    return queue != nullptr && !queue->handling().empty() ? TRUE : FALSE;
}

BOOL WaitMessage() {
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    const MessageFilter all;
    // Sent messages come first, since handling them may post something. The queue is therefore
    // checked only afterwards, and the wait that may follow has no deadline.
    HandleIncomingLocked(lock, queue);
    if (!HasMessageLocked(queue, all)) WaitForMessageLocked(lock, queue, all, std::nullopt);
    return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    UINT status = 0;
    // Each posted message counts as exactly one kind: key, hotkey or other.
    for (const MSG& m : queue.posted()) {
        status |= IsKeyMessage(m.message) ? QS_KEY
                                          : (m.message == WM_HOTKEY ? QS_HOTKEY : QS_POSTMESSAGE);
    }
    if (!queue.incoming().empty()) status |= QS_SENDMESSAGE;
    if (FindPaintWindowLocked(queue.thread(), [](HWND) { return true; })) status |= QS_PAINT;
    const auto due = User().timers.NextDue(queue.thread(), [](HWND) { return true; });
    // A timer counts only once its time has come, not while it is merely set.
    if (due && *due <= Clock::Instance().Now()) status |= QS_TIMER;
    status &= flags;
    // Both halves carry the same bits, so 0x0008 gives 0x00080008; messages new since the last
    // call are not told apart from older ones.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status)));
}

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                  DWORD dwWakeMask, DWORD dwFlags) {
    const bool waitAll = (dwFlags & 0x0001u) != 0;  // MWMO_WAITALL
    if (nCount > MAXIMUM_WAIT_OBJECTS || (nCount > 0 && pHandles == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        // The handles are turned into objects before the wait, and the shared pointers keep these
        // alive if a handle is closed meanwhile. One bad handle fails the whole call.
        auto object = HandleTable::Instance().Get(pHandles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const DWORD self = CurrentThreadId();
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    Clock& clock = Clock::Instance();
    const MessageFilter all;
    const auto messagesReady = [&] {
        // With an empty mask no message ends the wait, only the objects or the timeout.
        if (dwWakeMask == 0) return false;
        if ((dwWakeMask & QS_SENDMESSAGE) && !queue.incoming().empty()) return true;
        return HasMessageLocked(queue, all);
    };
    // Set by objectsReady as a side result: the lowest signaled index when waiting for one object.
    // It holds good only right after a true answer and is unused when waiting for all.
    std::size_t first = 0;
    const auto objectsReady = [&] {
        // Needed because all_of is true for an empty list, which would end a wait without handles
        // at once.
        if (objects.empty()) return false;
        if (waitAll) {
            return std::all_of(objects.begin(), objects.end(),
                               [&](const auto& o) { return o->IsSignaledFor(self); });
        }
        for (first = 0; first < objects.size(); ++first) {
            if (objects[first]->IsSignaledFor(self)) return true;
        }
        return false;
    };
    const std::optional<PhoneMs> deadline =
        dwMilliseconds == INFINITE ? std::nullopt
                                   : std::optional<PhoneMs>(clock.Now() + dwMilliseconds);
    // What was drawn goes to the screen before the thread may fall asleep.
    PresentThreadLocked(self);
    // The wake time is the earlier of the deadline and the next timer. At 1000 with a timeout of
    // 500 and a timer due at 1200, the wait wakes at 1200, while the timeout stays at 1500.
    std::optional<PhoneMs> wake = deadline;
    const auto timer = NextTimerLocked(queue, all);
    if (timer && (!wake || *timer < *wake)) wake = timer;
    for (;;) {
        // Objects are looked at before messages, so a signaled object wins when both are ready.
        if (objectsReady()) {
            if (waitAll) {
                // Nothing is acquired until all are signaled, so a wait that times out has taken
                // none of them.
                for (auto& o : objects) o->Acquire(self);
                return WAIT_OBJECT_0;
            }
            objects[first]->Acquire(self);
            return WAIT_OBJECT_0 + static_cast<DWORD>(first);
        }
        // One past the last object index: with 3 handles, objects give 0 to 2 and a message gives
        // 3.
        if (messagesReady()) return WAIT_OBJECT_0 + nCount;
        // Tested after objects and messages, so a timeout of 0 still checks both once.
        if (deadline && clock.Now() >= *deadline) return WAIT_TIMEOUT;
        clock.Wait(
            lock, [&] { return objectsReady() || messagesReady(); }, wake);
        // Worked out again after each wake, because timers may have been set, stopped or have
        // fired in the meantime.
        wake = deadline;
        const auto next = NextTimerLocked(queue, all);
        if (next && (!wake || *next < *wake)) wake = next;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask) {
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask,
                                       fWaitAll ? 0x0001u : 0u);
}

LONG GetMessageTime() { return LastMessageTime(); }

DWORD GetMessagePos() { return 0; }

UINT RegisterWindowMessageW(LPCWSTR lpString) {
    if (lpString == nullptr || lpString[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The same name gives the same number in every process of the device: it is made
    // from the name itself.
    static std::mutex lock;
    static std::map<std::u16string, UINT> known;
    std::u16string key(lpString);
    // Names that differ only in the case of the letters A to Z are one name; other characters are
    // compared as they are.
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    // Held from the lookup to the insertion, so two threads asking for the same new name get one
    // number.
    std::lock_guard guard(lock);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    std::uint32_t hash = 2166136261u;
    for (char16_t c : key) {
        hash ^= c;
        // The product is meant to wrap at 32 bits, which is well defined for an unsigned type.
        hash *= 16777619u;
    }
    // Keeps the number within 0xC000 to 0xFFFF: a hash of 0x12345 leaves 0x2345 and gives 0xE345.
    UINT id = 0xC000u + (hash % 0x4000u);
    // Two names may hash to the same number; the later one then moves up to the next free number,
    // going from 0xFFFF back to 0xC000.
    const auto taken = [&](UINT candidate) {
        return std::any_of(known.begin(), known.end(),
                           [&](const auto& entry) { return entry.second == candidate; });
    };
    while (taken(id)) id = 0xC000u + ((id - 0xC000u + 1) % 0x4000u);
    known[key] = id;
    return id;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    // As on the platform: at least 10 ms, and never more than about 24 days.
    const UINT elapse = std::clamp<UINT>(uElapse, 10u, 0x7FFFFFFFu);
    WindowLock lock;
    UserState& user = lock.user();
    DWORD thread = CurrentThreadId();
    UINT_PTR id = nIDEvent;
    if (hWnd != nullptr) {
        const Window* w = lock.Find(hWnd);
        if (w == nullptr || w->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // The timer belongs to the window's thread, whichever thread sets it.
        thread = w->thread;
    } else {
        // A thread timer needs a queue to report to. The id passed in is kept only when Kill finds
        // a timer of that id to replace; otherwise FreeThreadId chooses, so the caller must use
        // the returned id.
        user.QueueOfThisThread();
        // A thread timer is named by its id once made; another id is chosen for a new one.
        id = nIDEvent != 0 && user.timers.Kill(nullptr, nIDEvent) ? nIDEvent
                                                                  : user.timers.FreeThreadId();
    }
    user.timers.Set(hWnd, id, thread, elapse, lpTimerFunc, Clock::Instance().Now());
    // The timer is stored under id 0, but 0 as a result would mean failure, so 1 is returned
    // instead.
    if (hWnd != nullptr && id == 0) return 1;
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    auto lock = LockUser();
    // The pair of window and id must match; with a null window this stops a thread timer by the id
    // SetTimer returned.
    if (!User().timers.Kill(hWnd, uIDEvent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
