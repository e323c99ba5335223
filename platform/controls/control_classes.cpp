/*
 * Makes the control classes known to the window system and adds their contents to the window dump.
 * RegisterControlClasses pairs each class name with its window procedure, then gives WindowManager
 * a hook for the classes that have something to show. A hook finds the control's state by its
 * window, takes a copy or a single value through a method that locks, and writes it as JSON. The
 * two public functions at the end lead to the same registration.
 */
#include "platform/controls/control_classes.h"

#include <string>

#include <nlohmann/json.hpp>

#include "commctrl.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/control_proc.h"
#include "platform/controls/date_time_picker.h"
#include "platform/controls/edit_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_control.h"
#include "platform/controls/up_down.h"
#include "platform/kernel/utf_convert.h"
#include "platform/user/window_manager.h"
#include "winuser.h"

namespace platform {

namespace {

void Register(LPCWSTR name, WNDPROC proc, UINT style) {
    WNDCLASSW existing;
    // A class that is already there is kept, which makes repeated calls harmless.
    if (GetClassInfoW(nullptr, name, &existing)) return;
    WNDCLASSW cls;
    cls.style = style | CS_GLOBALCLASS;
    cls.lpfnWndProc = proc;
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

// Text that cannot be converted becomes an empty string, so one bad entry does not cost the dump
// the others.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text).value_or(std::string()); }

void DumpListView(HWND hwnd, nlohmann::ordered_json& entry) {
    ListViewSnapshot snapshot;
    if (!ListViewSnapshotOf(hwnd, snapshot)) return;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Each row becomes an array of its column texts, so two rows of two columns give
    // [["a","b"],["c","d"]].
    for (const auto& texts : snapshot.items) {
        nlohmann::ordered_json columns = nlohmann::ordered_json::array();
        for (const std::u16string& text : texts) columns.push_back(Utf8(text));
        items.push_back(std::move(columns));
    }
    entry["items"] = std::move(items);
    entry["selected"] = snapshot.selected;
}

void DumpItems(const ItemList& list, nlohmann::ordered_json& entry) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < list.Count(); ++i) items.push_back(Utf8(list.At(i)->text));
    entry["items"] = std::move(items);
    entry["selected"] = list.selected();
}

void DumpButton(HWND hwnd, nlohmann::ordered_json& entry) {
    std::shared_ptr<Button> button = ControlState<Button>(hwnd);
    if (!button) return;
    // A push button has no value here, so its entry gets no "checked" key at all, rather than
    // false.
    if (const std::optional<bool> checked = button->Checked()) entry["checked"] = *checked;
}

void DumpListBox(HWND hwnd, nlohmann::ordered_json& entry) {
    // Entries returns a copy, so the list can change on its own thread while the dump is written.
    if (std::shared_ptr<ListBox> list = ControlState<ListBox>(hwnd))
        DumpItems(list->Entries(), entry);
}

void DumpComboBox(HWND hwnd, nlohmann::ordered_json& entry) {
    if (std::shared_ptr<ComboBox> combo = ControlState<ComboBox>(hwnd))
        DumpItems(combo->Entries(), entry);
}

void DumpDateTimePicker(HWND hwnd, nlohmann::ordered_json& entry) {
    if (std::shared_ptr<DateTimePicker> picker = ControlState<DateTimePicker>(hwnd))
        entry["value"] = Utf8(picker->ShownValue());
}

}  // namespace

void RegisterControlClasses() {
    Register(u"Static", StaticProc, 0);
    Register(u"Button", ButtonProc, CS_DBLCLKS);
    Register(u"Edit", EditProc, CS_DBLCLKS);
    Register(u"ListBox", ListBoxProc, CS_DBLCLKS);
    Register(u"ComboBox", ComboBoxProc, CS_DBLCLKS);
    Register(UPDOWN_CLASSW, UpDownProc, 0);
    Register(DATETIMEPICK_CLASSW, DateTimePickerProc, 0);
    Register(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS);
    WindowManager& windows = WindowManager::Instance();
    // Setting the hooks again on a later call just names the same functions. Static, Edit and the
    // up-down control get none.
    windows.SetDumpHook(WC_LISTVIEWW, DumpListView);
    windows.SetDumpHook(u"Button", DumpButton);
    windows.SetDumpHook(u"ListBox", DumpListBox);
    windows.SetDumpHook(u"ComboBox", DumpComboBox);
    windows.SetDumpHook(DATETIMEPICK_CLASSW, DumpDateTimePicker);
}

}  // namespace platform

void InitCommonControls() { platform::RegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    // A wrong dwSize is refused before anything else is read. The classes asked for in dwICC make
    // no difference: all of them are registered.
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    platform::RegisterControlClasses();
    return TRUE;
}
