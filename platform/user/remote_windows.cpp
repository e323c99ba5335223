/*
 * Lets a process find windows that belong to other processes and work them by request.
 * PublishWindows starts the answering side and hands this process's top-level windows to the
 * directory, in which the two Find functions look up those of the others. The Forward functions
 * turn a call into JSON and pass it to Ask, which picks the owning process and waits for its
 * answer. There HandleRequest carries out the operation, on the window's own thread where window
 * code has to run. An empty optional from a Forward function means that the call was not carried
 * out for a foreign window.
 */
#include "platform/user/remote_windows.h"

#include <string>
#include <vector>

#include "platform/kernel/device_paths.h"
#include "platform/kernel/utf_convert.h"
#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/process_link.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_positioner.h"
#include "winbase.h"

namespace platform {

namespace {

// Handles travel as unsigned JSON numbers; Handle turns a value of another kind into a null
// handle.
std::uint64_t Number(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }
HWND Handle(const nlohmann::json& value) {
    return reinterpret_cast<HWND>(value.is_number_unsigned() ? value.get<std::uintptr_t>()
                                                             : std::uintptr_t{0});
}

// Messages whose parameters point into the sender's memory cannot cross processes as
// they are; the text messages are carried by value, the others are refused.
bool CarriesPointer(UINT message) {
    // The callers refuse these only when lParam is not zero. The text messages are listed as well
    // because ForwardPost has no way to carry them; ForwardSend deals with them before it asks
    // here.
    switch (message) {
        case WM_CREATE:
        case WM_NCCREATE:
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
        case WM_NOTIFY:
        case WM_COPYDATA:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case EM_GETLINE:
        case EM_REPLACESEL:
        case EM_GETSEL:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_GETTEXT:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING:
        case LB_GETITEMRECT:
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_GETLBTEXT:
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING:
        case CB_GETEDITSEL:
        case CB_GETDROPPEDCONTROLRECT:
            return true;
        default:
            return false;
    }
}

// The two values from which ProcessLink derives the peer's socket address.
struct Target {
    std::filesystem::path run;
    DWORD process = 0;
};

// Where a request for `hwnd` goes: the process its handle names, if that is another one.
std::optional<Target> TargetOf(HWND hwnd) {
    if (hwnd == nullptr) return std::nullopt;
    const auto& run = GetDevicePaths().run;
    if (run.empty()) return std::nullopt;
    const DWORD process = WindowTable::ProcessOf(hwnd);
    if (process == 0 || process == GetCurrentProcessId()) return std::nullopt;
    {
        // The block gives the lock back before the caller goes on to a request that waits for
        // another process.
        WindowLock lock;
        if (lock.Find(hwnd) != nullptr) return std::nullopt;
    }
    return Target{run, process};
}

// Sends a request to the owner of the window, adding the handle itself. Nothing comes back if the
// window is not foreign, the process cannot be reached or it refuses.
std::optional<nlohmann::json> Ask(HWND hwnd, nlohmann::json request) {
    auto target = TargetOf(hwnd);
    if (!target) return std::nullopt;
    request["hwnd"] = Number(hwnd);
    auto answer = ProcessLink::Instance().Call(target->run, target->process, request);
    if (!answer) return std::nullopt;
    // An answer without "ok" counts as a refusal. The peer's error code becomes this thread's last
    // error, as if the call had failed here.
    if (!answer->value("ok", false)) {
        SetLastError(answer->value("error", static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)));
        return std::nullopt;
    }
    return answer;
}

// Runs `work` on the window's thread for a request from another process and answers
// with its result.
void AnswerOnWindowThread(int fd, HWND hwnd, std::function<LRESULT()> work) {
    // The server thread does not wait for the result: onDone carries the descriptor and answers
    // once the work has run.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->call = std::move(work);
    sent->onDone = [fd](LRESULT result) {
        ProcessLink::Answer(fd, {{"ok", true}, {"result", static_cast<std::int64_t>(result)}});
    };
    WindowLock lock;
    const Window* w = lock.Find(hwnd);
    // The window's thread is read and the message queued under one lock, so the window cannot go
    // away in between. If nothing was queued, onDone is not relied on and the refusal is sent
    // here, after unlocking, so that no socket write happens under the lock.
    if (w == nullptr || !QueueSentLocked(w->thread, sent)) {
        lock.Unlock();
        ProcessLink::Answer(fd, {{"ok", false}, {"error", ERROR_INVALID_WINDOW_HANDLE}});
    }
}

// Runs on the server thread of ProcessLink. A field that is absent takes a default, so an
// operation need only send the ones it uses. Answer closes the descriptor, so each branch has to
// lead to exactly one answer.
void HandleRequest(int fd, const nlohmann::json& request) {
    const std::string op = request.value("op", std::string());
    const HWND hwnd = Handle(request.value("hwnd", nlohmann::json()));
    const auto message = request.value("message", 0u);
    const auto wParam = static_cast<WPARAM>(request.value("wParam", std::uint64_t{0}));
    const auto lParam = static_cast<LPARAM>(request.value("lParam", std::int64_t{0}));
    if (op == "post") {
        bool ok = false;
        {
            // The lock covers the queueing alone and is released before the answer is written.
            auto lock = LockUser();
            ok = PostLocked(hwnd, message, wParam, lParam);
        }
        ProcessLink::Answer(
            fd, ok ? nlohmann::json{{"ok", true}}
                   : nlohmann::json{{"ok", false}, {"error", ERROR_INVALID_WINDOW_HANDLE}});
    } else if (op == "send") {
        AnswerOnWindowThread(fd, hwnd, [=] { return SendToWindow(hwnd, message, wParam, lParam); });
    } else if (op == "settext") {
        const std::u16string text =
            Utf8ToUtf16(request.value("text", std::string())).value_or(std::u16string());
        // The lambda holds its own copy of the text, which keeps the pointer in lParam valid while
        // the window's thread handles the message.
        AnswerOnWindowThread(fd, hwnd, [=] {
            return SendToWindow(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        });
    } else if (op == "gettext") {
        WindowLock lock;
        const Window* w = lock.Find(hwnd);
        if (w == nullptr) {
            lock.Unlock();
            ProcessLink::Answer(fd, {{"ok", false}, {"error", ERROR_INVALID_WINDOW_HANDLE}});
            return;
        }
        // Copied from the stored text on the server thread; no window procedure runs. The copy is
        // needed because the window may be gone once the lock is released.
        const std::string text = Utf16ToUtf8(w->text).value_or(std::string());
        lock.Unlock();
        ProcessLink::Answer(fd, {{"ok", true}, {"text", text}});
    } else if (op == "show") {
        const int command = request.value("command", 0);
        AnswerOnWindowThread(fd, hwnd, [=] { return LRESULT{ShowWindowCommand(hwnd, command)}; });
    } else if (op == "foreground") {
        AnswerOnWindowThread(fd, hwnd, [=] {
            // The previous window that ActivateWindow returns is not passed on here; "active"
            // below does return it.
            ActivateWindow(hwnd);
            return LRESULT{TRUE};
        });
    } else if (op == "active") {
        AnswerOnWindowThread(fd, hwnd, [=] {
            return static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(ActivateWindow(hwnd)));
        });
    } else {
        ProcessLink::Answer(fd, {{"ok", false}, {"error", ERROR_INVALID_PARAMETER}});
    }
}

}  // namespace

// Collects the windows under the lock, then talks to the link and the directory without it.
void PublishWindows() {
    const auto& run = GetDevicePaths().run;
    if (run.empty()) return;
    std::vector<PublishedWindow> windows;
    std::uint64_t version = 0;
    const DWORD process = GetCurrentProcessId();
    {
        WindowLock lock;
        // Read under the same lock as the list, so that the version belongs to exactly these
        // windows.
        version = lock.user().directoryVersion;
        for (const Window* w : lock.windows().TopLevelWindows()) {
            if (w->destroying) continue;
            PublishedWindow p;
            p.hwnd = w->hwnd;
            p.process = process;
            p.className = w->cls ? w->cls->name : std::u16string();
            p.title = w->text;
            p.visible = w->IsVisibleStyle();
            p.enabled = !w->IsDisabledStyle();
            windows.push_back(std::move(p));
        }
    }
    static std::once_flag handlerSet;
    // Comes before Serve, because a request that arrives while no handler is set is refused.
    std::call_once(handlerSet, [] { ProcessLink::Instance().SetHandler(HandleRequest); });
    // Serving starts before the windows are published, so a process that finds one in the
    // directory can already reach its owner.
    ProcessLink::Instance().Serve(run, process);
    WindowDirectory::Instance().Publish(run, process, version, windows);
}

std::optional<PublishedWindow> FindForeignWindow(HWND hwnd) {
    const auto& run = GetDevicePaths().run;
    if (run.empty() || hwnd == nullptr) return std::nullopt;
    {
        WindowLock lock;
        // A window of this process is not foreign, so the directory need not be asked.
        if (lock.Find(hwnd) != nullptr) return std::nullopt;
    }
    return WindowDirectory::Instance().Find(run, GetCurrentProcessId(), hwnd);
}

HWND FindForeignWindowByName(LPCWSTR className, LPCWSTR title) {
    const auto& run = GetDevicePaths().run;
    if (run.empty()) return nullptr;
    for (const PublishedWindow& w :
         WindowDirectory::Instance().Others(run, GetCurrentProcessId())) {
        // A null class or title matches everything; with both null, the first window listed is
        // returned.
        if (className != nullptr && !ClassTable::SameName(w.className, className)) continue;
        if (title != nullptr && w.title != title) continue;
        return w.hwnd;
    }
    return nullptr;
}

std::optional<LRESULT> ForwardSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // The string itself is sent as UTF-8, since the pointer means nothing in the other
        // process. A null text is sent as an empty one.
        auto answer = Ask(
            hwnd, {{"op", "settext"},
                   {"text", Utf16ToUtf8(text != nullptr ? text : u"").value_or(std::string())}});
        if (!answer) return std::nullopt;
        return static_cast<LRESULT>(answer->value("result", std::int64_t{0}));
    }
    if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
        // One request serves both messages. The length is counted after the conversion back to
        // UTF-16: "é" takes two bytes on the way but counts as one.
        auto answer = Ask(hwnd, {{"op", "gettext"}});
        if (!answer) return std::nullopt;
        const std::u16string text =
            Utf8ToUtf16(answer->value("text", std::string())).value_or(std::u16string());
        if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // wParam is the buffer's size including the terminator. Six characters into a buffer of 5
        // copy 4, put the zero at index 4 and return 4. A size of zero was turned away above, as
        // wParam - 1 would wrap around.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy(text.begin(), text.begin() + static_cast<long>(n), buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    if (CarriesPointer(message) && lParam != 0) {
        // For a foreign window the refusal is a finished result, 0 with the last error set. For
        // others the empty optional tells the caller that this was not a case for forwarding.
        if (TargetOf(hwnd)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return LRESULT{0};
        }
        return std::nullopt;
    }
    // wParam travels unsigned and lParam signed, just as HandleRequest reads them, so an lParam of
    // -1 arrives as -1.
    auto answer = Ask(hwnd, {{"op", "send"},
                             {"message", message},
                             {"wParam", static_cast<std::uint64_t>(wParam)},
                             {"lParam", static_cast<std::int64_t>(lParam)}});
    if (!answer) return std::nullopt;
    return static_cast<LRESULT>(answer->value("result", std::int64_t{0}));
}

// Has three outcomes: true when the other process has queued the message, false when a pointer
// message is refused, and nothing when no good answer came.
std::optional<bool> ForwardPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CarriesPointer(message) && lParam != 0) {
        if (TargetOf(hwnd)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        return std::nullopt;
    }
    auto answer = Ask(hwnd, {{"op", "post"},
                             {"message", message},
                             {"wParam", static_cast<std::uint64_t>(wParam)},
                             {"lParam", static_cast<std::int64_t>(lParam)}});
    if (!answer) return std::nullopt;
    return true;
}

std::optional<BOOL> ForwardShowWindow(HWND hwnd, int command) {
    auto answer = Ask(hwnd, {{"op", "show"}, {"command", command}});
    if (!answer) return std::nullopt;
    // The number from the other process is reduced to TRUE or FALSE.
    return answer->value("result", std::int64_t{0}) != 0 ? TRUE : FALSE;
}

std::optional<BOOL> ForwardSetForeground(HWND hwnd) {
    auto answer = Ask(hwnd, {{"op", "foreground"}});
    if (!answer) return std::nullopt;
    // Says that the request was carried out; the result in the answer is not looked at.
    return TRUE;
}

std::optional<HWND> ForwardSetActive(HWND hwnd) {
    auto answer = Ask(hwnd, {{"op", "active"}});
    if (!answer) return std::nullopt;
    // A result of 0 becomes a null handle, which differs from the empty optional above: the call
    // did reach the owner.
    return reinterpret_cast<HWND>(
        static_cast<std::uintptr_t>(answer->value("result", std::int64_t{0})));
}

}  // namespace platform
