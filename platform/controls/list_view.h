#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/controls/list_view_layout.h"
#include "platform/controls/list_view_model.h"
#include "winuser.h"

namespace platform {

// The window procedure of class "SysListView32".
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What the window dump shows of a list view: the text of every column of every item,
// and the first selected item (-1 for none).
struct ListViewSnapshot {
    std::vector<std::vector<std::u16string>> items;
    int selected = -1;
};
// The snapshot of a list view window; false for a window that is not one.
bool ListViewSnapshotOf(HWND hwnd, ListViewSnapshot& snapshot);

// One list view window: its model, looks and the messages it answers. Report view is
// the one the phone's programs use; the other views draw as a report without columns.
class ListView {
public:
    ListView(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Destroyed() { destroyed_ = true; }
    ListViewSnapshot Snapshot() const;

private:
    // Notifications to the parent; false when the list was destroyed meanwhile.
    LRESULT Notify(UINT code, NMHDR& header);
    bool ApplyChanges(const std::vector<ItemStateChange>& changes);
    void SelectByUser(int item);
    void EnsureVisible(int item);

    LRESULT InsertItem(const LVITEMW* in);
    LRESULT SetItem(const LVITEMW* in);
    LRESULT GetItem(LVITEMW* out) const;
    LRESULT SetItemText(int item, const LVITEMW* in);
    LRESULT DeleteItem(int item);
    LRESULT DeleteAllItems();
    LRESULT InsertColumn(int index, const LVCOLUMNW* in);
    LRESULT SetColumn(int index, const LVCOLUMNW* in);
    LRESULT GetColumn(int index, LVCOLUMNW* out) const;
    LRESULT SetColumnWidth(int index, int width);
    LRESULT SetImageList(WPARAM kind, HIMAGELIST list);
    LRESULT GetItemRect(int item, int subItem, RECT* rect) const;
    LRESULT HitTest(LVHITTESTINFO* info) const;
    LRESULT KeyDown(UINT vk);
    LRESULT ButtonDown(POINT point);
    LRESULT ButtonUp(POINT point, UINT code);
    void Paint(HDC dc);

    bool IsReport() const { return (style_ & LVS_TYPEMASK) == LVS_REPORT; }
    ListViewLayout Layout() const;
    int CountPerPage() const { return Layout().CountPerPage(); }
    int TextWidth(std::u16string_view text) const;
    void UpdateMetrics();
    void Invalidate();
    void InvalidateItem(int item);
    void Publish();

    HWND hwnd_ = nullptr;
    HWND parent_ = nullptr;
    DWORD style_ = 0;
    DWORD extendedStyle_ = 0;
    ListViewModel model_;
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = 0;
    COLORREF textBkColor_ = CLR_DEFAULT;
    HIMAGELIST normalImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    HFONT font_ = nullptr;  // null: the system font
    int fontHeight_ = 12;
    bool focused_ = false;
    bool redraw_ = true;
    bool buttonDown_ = false;
    bool destroyed_ = false;

    mutable std::mutex snapshotMutex_;  // a leaf lock, for the window dump's thread
    ListViewSnapshot snapshot_;
};

}  // namespace platform
