// The program's own templates and pictures, built into dialogs the way its windows do.
#pragma once

#include <gtest/gtest.h>

#include "commctrl.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "tests/platform/controls/control_window_fixture.h"
#include "winuser.h"

namespace controls_test {

// Adds the program's resources to the control fixture, along with helpers that fill the task list
// of a dialog and send keys the way a dialog's message loop would.
class ProgramDialogTest : public ControlWindowTest {
protected:
    void SetUp() override {
        ControlWindowTest::SetUp();
        // Dialog templates and bitmaps are looked up by number in the program's module, so they
        // must be registered before a test creates a dialog or calls FillTaskList.
        platform::RegisterModuleResources(platform::ProgramInstance(),
                                          &orlivan::ProgramResources());
    }

    static HINSTANCE Program() { return platform::ProgramInstance(); }

    // The task list as the main window fills it: columns, the eight tiles of the built-in
    // strip (each tile its own mask), twelve or eight empty rows, row 0 selected.
    static void FillTaskList(HWND hDlg) {
        HWND list = GetDlgItem(hDlg, 1013);
        // Rows and columns of an earlier fill are removed first, so the helper can be called again
        // on the same dialog. Column 1 goes before column 0 because removing column 0 first would
        // renumber the other.
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        SendMessageW(list, LVM_DELETECOLUMN, 1, 0);
        SendMessageW(list, LVM_DELETECOLUMN, 0, 0);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x20);
        HIMAGELIST images = ImageList_Create(21, 21, ILC_MASK | 0x0800, 6, 0);
        HBITMAP strip = LoadBitmapW(Program(), MAKEINTRESOURCEW(205));
        BITMAP bm;
        GetObjectW(strip, sizeof bm, &bm);
        HDC screen = GetDC(nullptr);
        HDC from = CreateCompatibleDC(screen);
        HDC to = CreateCompatibleDC(screen);
        HGDIOBJ oldFrom = SelectObject(from, strip);
        // Tile i starts at x = 21 * i in the strip, so the eight tiles cover 0 to 167.
        for (int i = 0; i < 8; ++i) {
            // An image list takes picture and mask as two bitmaps, so the same tile is copied
            // twice.
            HBITMAP copies[2];
            for (HBITMAP& copy : copies) {
                copy = CreateCompatibleBitmap(screen, 21, bm.bmHeight);
                HGDIOBJ oldTo = SelectObject(to, copy);
                BitBlt(to, 0, 0, 21, bm.bmHeight, from, 21 * i, 0, SRCCOPY);
                // A bitmap should not stay selected in a device context while ImageList_Add reads
                // it, and it could not be deleted either.
                SelectObject(to, oldTo);
            }
            ImageList_Add(images, copies[0], copies[1]);
            // ImageList_Add copies the pixels, so both bitmaps still belong to this function.
            DeleteObject(copies[0]);
            DeleteObject(copies[1]);
        }
        // The strip has to leave the device context before it can be deleted below.
        SelectObject(from, oldFrom);
        DeleteDC(from);
        DeleteDC(to);
        ReleaseDC(nullptr, screen);
        DeleteObject(strip);
        HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
            SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)));
        // The control hands back the list it used before, which then belongs to the caller. It is
        // null on the first fill. The new one stays with the control and must not be destroyed
        // here.
        if (old != nullptr) ImageList_Destroy(old);
        SendMessageW(list, LVM_SETTEXTCOLOR, 0, GetSysColor(0x40000002));
        RECT client;
        GetClientRect(list, &client);
        LVCOLUMNW column;
        column.mask = LVCF_WIDTH;
        column.cx = 27;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        column.cx = client.right - 27;
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        // A client height of 264 gives 12 rows and one of 178 gives 8.
        const int rows = client.bottom >= 250 ? 12 : 8;
        for (int r = 0; r < rows; ++r) {
            LVITEMW item;
            item.mask = LVIF_IMAGE;
            item.iItem = r;
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        LVITEMW state;
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }

    static void SetRow(HWND hDlg, int row, int image, const char16_t* text) {
        HWND list = GetDlgItem(hDlg, 1013);
        LVITEMW item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = image;
        SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // pszText is not const, so the text goes through a writable copy, which lives until the
        // message has been handled.
        std::u16string copy = text;
        LVITEMW sub;
        sub.iSubItem = 1;
        sub.pszText = copy.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&sub));
    }

    // Delivers a key to the focus window as the dialog's message loop does.
    static void PressInDialog(HWND hDlg, UINT vk) {
        // The key is posted and not sent, because only messages taken from the queue pass through
        // IsDialogMessageW, which turns Return into the default command. The focus must already be
        // on a window of the dialog.
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 0);
        PostMessageW(GetFocus(), WM_KEYUP, vk, 0);
        MSG msg;
        // The loop runs until the queue is empty, so other waiting messages are handled here as
        // well.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the dialog has used must not be dispatched a second time.
            if (IsDialogMessageW(hDlg, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

}  // namespace controls_test
