// Every window function given a handle that names no window: what it returns, and
// whether it tells why through the last error. A program tells a failed call from one
// that found nothing this way, so each function keeps its own answer.
#include <functional>
#include <string>

#include "platform/user/user_test.h"

namespace user_test {
namespace {

// Runs a table of window calls against the handle of a destroyed window and compares both the
// return value and the last error with fixed expectations. Each entry wraps one call in a lambda
// that reduces its answer to a LONG_PTR, so a single loop can check BOOLs, handles, counts and
// message results alike. Before each call the loop sets the last error to this marker; finding it
// afterwards shows that the call left the error alone. Where a return value would not tell enough,
// the lambda looks at a side effect too and answers -1 if that is wrong.
constexpr DWORD kUntouched = 0xC0FFEEu;

// One call and its expected outcome. The result and the error are checked separately because
// neither implies the other: ShowWindow and IsWindowVisible both answer FALSE, but only the first
// sets an error.
struct Case {
    const char* call;
    // Receives the dead handle and must supply valid values for the other arguments, so that the
    // handle is what makes the call fail.
    std::function<LONG_PTR(HWND)> run;
    LONG_PTR result;
    DWORD error;  // kUntouched: the last error stays as it was
};

// Lets a returned window handle be compared with the table's plain number; a null handle becomes
// 0.
LONG_PTR Handle(HWND hwnd) { return reinterpret_cast<LONG_PTR>(hwnd); }

// A new entry needs the exact error as well as the result, for the error does not follow from the
// kind of call: KillTimer and SetParent report a bad parameter and UnregisterHotKey a missing
// hotkey. RedrawWindow even answers TRUE while it sets an error.
const Case kCases[] = {
    {"GetClassNameW",
     [](HWND h) {
         // Starts with text in it, because a buffer that was already empty could not show that the
         // call empties it.
         WCHAR name[16] = {u'x', 0};
         const int n = GetClassNameW(h, name, 16);
         return name[0] == 0 ? n : -1;  // the buffer is emptied
     },
     0, ERROR_INVALID_WINDOW_HANDLE},
    {"IsWindow", [](HWND h) { return LONG_PTR{IsWindow(h)}; }, FALSE, kUntouched},
    {"IsChild", [](HWND h) { return LONG_PTR{IsChild(h, h)}; }, FALSE, kUntouched},
    {"GetWindowLongW", [](HWND h) { return GetWindowLongW(h, GWL_STYLE); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SetWindowLongW", [](HWND h) { return SetWindowLongW(h, GWL_USERDATA, 7); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetParent", [](HWND h) { return Handle(GetParent(h)); }, 0, ERROR_INVALID_WINDOW_HANDLE},
    {"SetParent", [](HWND h) { return Handle(SetParent(h, nullptr)); }, 0, ERROR_INVALID_PARAMETER},
    {"GetWindow", [](HWND h) { return Handle(GetWindow(h, GW_CHILD)); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetAncestor", [](HWND h) { return Handle(GetAncestor(h, GA_ROOT)); }, 0, kUntouched},
    {"GetWindowThreadProcessId",
     [](HWND h) {
         // A marker that must survive. If the call wrote any other value here, the entry would
         // yield -1 instead of the expected 0.
         DWORD process = 77;
         const DWORD thread = GetWindowThreadProcessId(h, &process);
         return process == 77 ? LONG_PTR{thread} : -1;  // the process is not written
     },
     0, kUntouched},
    {"ShowWindow", [](HWND h) { return LONG_PTR{ShowWindow(h, SW_SHOW)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"IsWindowVisible", [](HWND h) { return LONG_PTR{IsWindowVisible(h)}; }, FALSE, kUntouched},
    {"EnableWindow", [](HWND h) { return LONG_PTR{EnableWindow(h, FALSE)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"IsWindowEnabled", [](HWND h) { return LONG_PTR{IsWindowEnabled(h)}; }, FALSE, kUntouched},
    {"MoveWindow", [](HWND h) { return LONG_PTR{MoveWindow(h, 1, 2, 3, 4, TRUE)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SetWindowPos",
     [](HWND h) {
         // With SWP_NOMOVE and SWP_NOSIZE the zero position and size are ignored, which leaves a
         // plain change of z-order.
         return LONG_PTR{SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)};
     },
     FALSE, ERROR_INVALID_WINDOW_HANDLE},
    {"BringWindowToTop", [](HWND h) { return LONG_PTR{BringWindowToTop(h)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetWindowRect",
     [](HWND h) {
         RECT r;
         return LONG_PTR{GetWindowRect(h, &r)};
     },
     FALSE, ERROR_INVALID_WINDOW_HANDLE},
    {"GetClientRect",
     [](HWND h) {
         RECT r;
         return LONG_PTR{GetClientRect(h, &r)};
     },
     FALSE, ERROR_INVALID_WINDOW_HANDLE},
    {"ClientToScreen",
     [](HWND h) {
         POINT p{1, 2};
         return LONG_PTR{ClientToScreen(h, &p)};
     },
     FALSE, kUntouched},
    {"ScreenToClient",
     [](HWND h) {
         POINT p{1, 2};
         return LONG_PTR{ScreenToClient(h, &p)};
     },
     FALSE, kUntouched},
    {"MapWindowPoints",
     [](HWND h) {
         // A null target stands for the screen. The expected 0 is also what a successful mapping
         // without any offset returns, and the last error stays untouched, so a caller cannot tell
         // the two apart.
         POINT p{1, 2};
         return LONG_PTR{MapWindowPoints(h, nullptr, &p, 1)};
     },
     0, kUntouched},
    {"SetWindowRgn", [](HWND h) { return LONG_PTR{SetWindowRgn(h, nullptr, TRUE)}; }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetWindowRgn",
     [](HWND h) {
         // A real region, so that the window handle is the only bad argument. It is deleted before
         // returning, and since the entry expects an untouched last error, neither creating nor
         // deleting it may set one.
         HRGN region = CreateRectRgn(0, 0, 1, 1);
         const int kind = GetWindowRgn(h, region);
         DeleteObject(region);
         return LONG_PTR{kind};
     },
     ERROR, kUntouched},
    {"SetWindowTextW", [](HWND h) { return LONG_PTR{SetWindowTextW(h, u"x")}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetWindowTextW",
     [](HWND h) {
         WCHAR text[8];
         return LONG_PTR{GetWindowTextW(h, text, 8)};
     },
     0, ERROR_INVALID_WINDOW_HANDLE},
    {"GetWindowTextLengthW", [](HWND h) { return LONG_PTR{GetWindowTextLengthW(h)}; }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"DestroyWindow", [](HWND h) { return LONG_PTR{DestroyWindow(h)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},

    {"PostMessageW", [](HWND h) { return LONG_PTR{PostMessageW(h, WM_USER, 0, 0)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_USER, 0, 0); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SendMessageTimeoutW",
     [](HWND h) {
         // SendMessageTimeoutW returns whether it succeeded and puts the procedure's answer in
         // here, so the return value is what the entry checks.
         DWORD_PTR result = 0;
         return SendMessageTimeoutW(h, WM_USER, 0, 0, 0, 100, &result);
     },
     0, ERROR_INVALID_WINDOW_HANDLE},
    {"SendNotifyMessageW", [](HWND h) { return LONG_PTR{SendNotifyMessageW(h, WM_USER, 0, 0)}; },
     FALSE, ERROR_INVALID_WINDOW_HANDLE},
    {"SetTimer", [](HWND h) { return static_cast<LONG_PTR>(SetTimer(h, 1, 100, nullptr)); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"KillTimer", [](HWND h) { return LONG_PTR{KillTimer(h, 1)}; }, FALSE, ERROR_INVALID_PARAMETER},

    {"SetForegroundWindow", [](HWND h) { return LONG_PTR{SetForegroundWindow(h)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SetActiveWindow", [](HWND h) { return Handle(SetActiveWindow(h)); }, 0,
     ERROR_INVALID_WINDOW_HANDLE},
    {"SetFocus", [](HWND h) { return Handle(SetFocus(h)); }, 0, ERROR_INVALID_WINDOW_HANDLE},
    {"SetCapture",
     [](HWND h) {
         // SetCapture returns the previous holder, which would be null here in any case. Asking
         // GetCapture afterwards shows whether the dead handle was taken.
         SetCapture(h);
         return Handle(GetCapture());  // nothing takes the capture
     },
     0, kUntouched},

    {"InvalidateRect", [](HWND h) { return LONG_PTR{InvalidateRect(h, nullptr, TRUE)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"ValidateRect", [](HWND h) { return LONG_PTR{ValidateRect(h, nullptr)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"InvalidateRgn", [](HWND h) { return LONG_PTR{InvalidateRgn(h, nullptr, TRUE)}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"GetUpdateRect",
     [](HWND h) {
         // Left unset, since the entry looks at the return value alone.
         RECT r;
         return LONG_PTR{GetUpdateRect(h, &r, FALSE)};
     },
     FALSE, kUntouched},
    {"RedrawWindow",
     [](HWND h) { return LONG_PTR{RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE)}; }, TRUE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"UpdateWindow", [](HWND h) { return LONG_PTR{UpdateWindow(h)}; }, FALSE, kUntouched},
    {"BeginPaint",
     [](HWND h) {
         // The null device context means there is nothing to paint on, so no EndPaint follows.
         PAINTSTRUCT paint;
         return reinterpret_cast<LONG_PTR>(BeginPaint(h, &paint));
     },
     0, kUntouched},
    {"GetWindowDC", [](HWND h) { return reinterpret_cast<LONG_PTR>(GetWindowDC(h)); }, 0,
     kUntouched},

    {"GetDlgItem", [](HWND h) { return Handle(GetDlgItem(h, 1)); }, 0, ERROR_INVALID_WINDOW_HANDLE},
    {"GetDlgCtrlID", [](HWND h) { return LONG_PTR{GetDlgCtrlID(h)}; }, 0, kUntouched},
    {"SetDlgItemTextW", [](HWND h) { return LONG_PTR{SetDlgItemTextW(h, 1, u"x")}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"MapDialogRect",
     [](HWND h) {
         // Filled in because MapDialogRect converts the rectangle it is given, unlike calls that
         // only write one.
         RECT r{1, 1, 2, 2};
         return LONG_PTR{MapDialogRect(h, &r)};
     },
     FALSE, kUntouched},
    {"GetNextDlgTabItem", [](HWND h) { return Handle(GetNextDlgTabItem(h, nullptr, FALSE)); }, 0,
     kUntouched},

    {"RegisterHotKey", [](HWND h) { return LONG_PTR{RegisterHotKey(h, 1, 0, 'A')}; }, FALSE,
     ERROR_INVALID_WINDOW_HANDLE},
    {"UnregisterHotKey", [](HWND h) { return LONG_PTR{UnregisterHotKey(h, 1)}; }, FALSE,
     ERROR_HOTKEY_NOT_REGISTERED},
};

using WindowHandlesTest = UserTest;

// Uses one dead handle for the whole table. The loop makes no windows, so the handle cannot come
// to name a new one halfway through.
TEST_F(WindowHandlesTest, AHandleOfAWindowThatIsGoneFailsEachCallAsItAlwaysDid) {
    HWND gone = MakeWindow("gone");
    // Must succeed, or the calls below would act on a live window and the whole table would be
    // meaningless.
    ASSERT_TRUE(DestroyWindow(gone));
    for (const Case& c : kCases) {
        // Needed before each entry, as the error set by the previous call would otherwise still be
        // there.
        SetLastError(kUntouched);
        EXPECT_EQ(c.run(gone), c.result) << c.call;
        // Read after the call and before the next reset; the call's name in the output tells which
        // entry failed.
        EXPECT_EQ(GetLastError(), c.error) << c.call;
    }
}

}  // namespace
}  // namespace user_test
