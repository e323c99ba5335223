// MessageBoxW: a modal dialog of class "Dialog" with the title and the text. Without a
// soft-key bar the action key gives the first answer, the left and right soft keys the
// first and the second, and Back the answer that says no.
#include "platform/user/message_box.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_events.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

// Guards g_decorator, which one thread may set while a box starts on another. MessageBoxProc
// copies the function under this lock and calls the copy after releasing it, so a decorator may
// itself call SetMessageBoxDecorator without deadlock.
std::mutex g_decoratorLock;
MessageBoxDecorator g_decorator;

// WM_SIZE finds the text control by this id. It equals none of the answer ids, so a WM_COMMAND
// carrying it would not end the box.
constexpr WORD kTextId = 0xFFFF;
constexpr int kMargin = 8;

// The answers of a type, the first one the default.
std::vector<int> AnswersOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        // MB_OK and unknown types land here, so the list is never empty and callers may use
        // front() unchecked.
        default:
            return {IDOK};
    }
}

// What Back (IDCANCEL from the dialog keys) means for a type.
int NoAnswerOf(UINT type) {
    // IDCANCEL wins over IDNO, and a lone answer serves when neither exists. MB_ABORTRETRYIGNORE
    // has neither and three answers, so it gives 0, meaning no answer.
    const std::vector<int> answers = AnswersOf(type);
    for (int a : answers) {
        if (a == IDCANCEL) return IDCANCEL;
    }
    for (int a : answers) {
        if (a == IDNO) return IDNO;
    }
    return answers.size() == 1 ? answers.front() : 0;
}

bool IsAnswer(UINT type, int id) {
    for (int a : AnswersOf(type)) {
        if (a == id) return true;
    }
    return false;
}

UINT TypeOf(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, DWL_USER)); }

INT_PTR MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const UINT type = static_cast<UINT>(lParam);
            // The type is stored before anything else, because WM_COMMAND and WM_KEYDOWN read it
            // back through TypeOf to know which answers are valid.
            SetWindowLongW(hwnd, DWL_USER, static_cast<LONG_PTR>(type));
            const std::vector<int> answers = AnswersOf(type);
            // The default button sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100, which gives index
            // 1. With MB_OK that is past the single answer, so the first one is used.
            std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
            if (defaultIndex >= answers.size()) defaultIndex = 0;
            SendMessageW(hwnd, DM_SETDEFID, static_cast<WPARAM>(answers[defaultIndex]), 0);
            const ScreenModel& screen = CurrentModel().screen;
            // The box covers the whole screen, and does so before the decorator runs, which
            // therefore finds it at full size.
            MoveWindow(hwnd, 0, 0, screen.width, screen.height, FALSE);
            MessageBoxDecorator decorator;
            {
                std::lock_guard guard(g_decoratorLock);
                decorator = g_decorator;
            }
            if (decorator) decorator(hwnd, type);
            return FALSE;
        }
        case WM_SIZE:
            // The margin is taken off both sides, so a width of 240 leaves 224 for the text. Sizes
            // below 16 are held at 0 instead of going negative.
            MoveWindow(GetDlgItem(hwnd, kTextId), kMargin, kMargin,
                       std::max(0, LOWORD(lParam) - 2 * kMargin),
                       std::max(0, HIWORD(lParam) - 2 * kMargin), TRUE);
            return TRUE;
        case WM_COMMAND: {
            const UINT type = TypeOf(hwnd);
            int id = LOWORD(wParam);
            // Back in an MB_YESNO box arrives as IDCANCEL and becomes IDNO, and in an MB_OK box it
            // becomes IDOK. For MB_ABORTRETRYIGNORE it becomes 0, and the box stays open.
            if (id == IDCANCEL && !IsAnswer(type, IDCANCEL)) id = NoAnswerOf(type);
            if (id != 0 && IsAnswer(type, id)) EndDialog(hwnd, id);
            return TRUE;
        }
        case WM_KEYDOWN: {
            const std::vector<int> answers = AnswersOf(TypeOf(hwnd));
            if (wParam == VK_TSOFT1) EndDialog(hwnd, answers.front());
            if (wParam == VK_TSOFT2 && answers.size() > 1) EndDialog(hwnd, answers[1]);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

void SetMessageBoxDecorator(MessageBoxDecorator decorator) {
    std::lock_guard guard(g_decoratorLock);
    g_decorator = std::move(decorator);
}

}  // namespace platform

using namespace platform;

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    const std::u16string text = lpText != nullptr ? lpText : u"";
    const std::u16string title = lpCaption != nullptr ? lpCaption : u"错误";
    nlohmann::ordered_json fields;
    fields["title"] = Utf8Of(title);
    fields["text"] = Utf8Of(text);
    LogEvent("message-box", fields);

    EnsureSystemClasses();
    DLGITEMTEMPLATE item;
    item.style = WS_CHILD | WS_VISIBLE;
    item.id = kTextId;
    item.windowClass = kMessageBoxTextClass;
    // The templates hold bare pointers into text and title. Both strings are locals that live
    // until the modal call returns.
    item.title = text.c_str();
    DLGTEMPLATE tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    tmpl.caption = title.c_str();
    tmpl.pointSize = 9;
    tmpl.typeface = u"System";
    tmpl.items = &item;
    tmpl.cdit = 1;
    // uType travels as the init parameter and reaches MessageBoxProc as the lParam of
    // WM_INITDIALOG. A negative result means the dialog failed and is reported as 0, which is no
    // answer id.
    const INT_PTR result =
        DialogBoxIndirectParamW(nullptr, &tmpl, hWnd, MessageBoxProc, static_cast<LPARAM>(uType));
    return result < 0 ? 0 : static_cast<int>(result);
}

BOOL MessageBeep(UINT) { return TRUE; }
