// A phone form built in the test: a modeless dialog of the controls a table names, placed
// in pixels, driven with keypad keys through the dialog's key handling, and a parent that
// records every notification its controls send.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "commctrl.h"
#include "dlgtemplate.h"
#include "platform/gdi/surface.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "tests/platform/controls/control_window_fixture.h"
#include "winuser.h"

namespace controls_test {

// One control of a test form, its rectangle in pixels of the dialog's client area.
struct FormItem {
    WORD id;
    const char16_t* cls;
    const char16_t* text;
    DWORD style;
    RECT rect;
};

// A WM_COMMAND or WM_NOTIFY the form saw: the control's id and the notification code.
struct FormNotice {
    int id;
    UINT code;
    bool operator==(const FormNotice&) const = default;
};

inline std::vector<FormNotice>& FormNotices() {
    static std::vector<FormNotice> notices;
    return notices;
}

// Keys pressed one by one from a thread timer: they reach a modal loop (a list opened
// full screen) that the test's own calls cannot reach while it runs.
inline std::deque<UINT>& ScriptedKeys() {
    static std::deque<UINT> keys;
    return keys;
}

// The window in front when a scripted key 0 came: what a user sees at that moment.
struct Seen {
    HWND hwnd = nullptr;
    std::u16string cls;
    std::u16string title;
    RECT rect{};
    platform::Surface screen;
};
inline Seen& SeenInFront() {
    static Seen seen;
    return seen;
}

inline void CALLBACK PressScriptedKey(HWND, UINT, UINT_PTR id, DWORD) {
    if (ScriptedKeys().empty()) {
        KillTimer(nullptr, id);
        return;
    }
    const UINT vk = ScriptedKeys().front();
    ScriptedKeys().pop_front();
    if (vk == 0) {
        Seen& seen = SeenInFront();
        seen.hwnd = GetForegroundWindow();
        WCHAR text[64] = {};
        GetClassNameW(seen.hwnd, text, 64);
        seen.cls = text;
        GetWindowTextW(seen.hwnd, text, 64);
        seen.title = text;
        GetWindowRect(seen.hwnd, &seen.rect);
        UpdateWindow(seen.hwnd);
        platform::WindowManager::Instance().ComposeScreen(seen.screen);
        return;
    }
    platform::PressKey(vk, true, platform::KeySource::Keypad);
    platform::PressKey(vk, false, platform::KeySource::Keypad);
}

inline INT_PTR CALLBACK FormProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND: {
            // The focus coming and going is told too, but it is no change of the form.
            const UINT code = HIWORD(wParam);
            const bool focus = code == LBN_SETFOCUS || code == LBN_KILLFOCUS ||
                               code == CBN_SETFOCUS || code == EN_SETFOCUS || code == EN_KILLFOCUS;
            if (lParam == 0)
                FormNotices().push_back({LOWORD(wParam), 0xFFFF});
            else if (!focus)
                FormNotices().push_back({LOWORD(wParam), code});
            return TRUE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            FormNotices().push_back({static_cast<int>(header->idFrom), header->code});
            return TRUE;
        }
        default:
            return FALSE;
    }
}

class FormTest : public ControlWindowTest {
protected:
    void SetUp() override {
        ControlWindowTest::SetUp();
        FormNotices().clear();
        ScriptedKeys().clear();
        SeenInFront() = Seen();
    }
    void TearDown() override {
        if (form_ != nullptr) DestroyWindow(form_);
        ControlWindowTest::TearDown();
    }

    // The form, 240 × 266 at the top left of the screen, in front with the focus on its
    // first tab stop.
    HWND MakeForm(const std::vector<FormItem>& items, int width = 240, int height = 266) {
        std::vector<DLGITEMTEMPLATE> controls;
        for (const FormItem& item : items) {
            DLGITEMTEMPLATE control;
            control.style = WS_CHILD | item.style;
            control.id = item.id;
            control.windowClass = item.cls;
            control.title = item.text;
            control.cx = 10;
            control.cy = 10;
            controls.push_back(control);
        }
        DLGTEMPLATE tmpl;
        tmpl.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
        tmpl.pointSize = 9;
        tmpl.typeface = u"System";
        tmpl.items = controls.data();
        tmpl.cdit = static_cast<WORD>(controls.size());
        form_ = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, FormProc, 0);
        EXPECT_NE(form_, nullptr);
        MoveWindow(form_, 0, 0, width, height, FALSE);
        for (const FormItem& item : items) {
            MoveWindow(GetDlgItem(form_, item.id), item.rect.left, item.rect.top,
                       item.rect.right - item.rect.left, item.rect.bottom - item.rect.top, FALSE);
        }
        SetForegroundWindow(form_);
        SetFocus(GetNextDlgTabItem(form_, nullptr, FALSE));
        FormNotices().clear();
        return form_;
    }

    HWND Item(int id) const { return GetDlgItem(form_, id); }

    // Sets a picker to the time on the placeholder date the program uses.
    void SetPickerTime(int id, WORD hour, WORD minute = 0, WORD second = 0) const {
        SYSTEMTIME time;
        time.wYear = 2007;
        time.wMonth = 5;
        time.wDay = 10;
        time.wHour = hour;
        time.wMinute = minute;
        time.wSecond = second;
        SendMessageW(Item(id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    }

    // Presses and releases each key, and lets the form handle it as a dialog does.
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT vk : keys) {
            platform::PressKey(vk, true, platform::KeySource::Keypad);
            platform::PressKey(vk, false, platform::KeySource::Keypad);
            PumpForm();
        }
    }

    // Presses `vk`, then `keysInList` from inside the modal loop it opens (0: look at the
    // window in front).
    void KeyOpeningList(UINT vk, std::initializer_list<UINT> keysInList) {
        ScriptedKeys().assign(keysInList.begin(), keysInList.end());
        SetTimer(nullptr, 0, 50, PressScriptedKey);
        Keys({vk});
    }

    void PumpForm() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (form_ == nullptr || !IsDialogMessageW(form_, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    static std::u16string TextOf(HWND hwnd) {
        std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    HWND form_ = nullptr;
};

}  // namespace controls_test
