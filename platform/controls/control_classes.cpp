/*
 * Registers the static and list view window classes and adds list view contents to the window
 * dump. Both common-control entry points lead to the same registration, which can be repeated
 * because existing classes are skipped.
 */
#include "platform/controls/control_classes.h"

#include <string>

#include <nlohmann/json.hpp>

#include "commctrl.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_control.h"
#include "platform/kernel/utf_convert.h"
#include "platform/user/window_manager.h"
#include "winuser.h"

namespace platform {

namespace {

void Register(LPCWSTR name, WNDPROC proc, UINT style) {
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, name, &existing)) return;
    WNDCLASSW cls;
    // CS_GLOBALCLASS lets every module of the process create windows of the class, not just the
    // registering one.
    cls.style = style | CS_GLOBALCLASS;
    cls.lpfnWndProc = proc;
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

// Text that fails to convert becomes an empty string, so its column keeps its place in the dump.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text).value_or(std::string()); }

void DumpListView(HWND hwnd, nlohmann::ordered_json& entry) {
    ListViewSnapshot snapshot;
    // Without a snapshot the entry is left untouched, with neither "items" nor "selected".
    if (!ListViewSnapshotOf(hwnd, snapshot)) return;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& texts : snapshot.items) {
        nlohmann::ordered_json columns = nlohmann::ordered_json::array();
        for (const std::u16string& text : texts) columns.push_back(Utf8(text));
        items.push_back(std::move(columns));
    }
    entry["items"] = std::move(items);
    entry["selected"] = snapshot.selected;
}

}  // namespace

void RegisterControlClasses() {
    Register(u"Static", StaticProc, 0);
    Register(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS);
    WindowManager::Instance().SetDumpHook(WC_LISTVIEWW, DumpListView);
}

}  // namespace platform

void InitCommonControls() { platform::RegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    // Only the structure's size is checked; both classes are registered whichever ones the caller
    // asked for.
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    platform::RegisterControlClasses();
    return TRUE;
}
