// Shell_NotifyIcon: the API over the notification area. Each change that takes is logged as
// a `tray` event with the icon's pixels as rows of text.
#include "platform/hardware/event_log.h"
#include "platform/shell/notification_area.h"
#include "shellapi.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

void LogTray(const char* action, const NOTIFYICONDATAW& data, HICON icon) {
    nlohmann::ordered_json fields = {{"action", action}, {"id", data.uID}};
    if (icon != nullptr) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        if (std::optional<IconImage> image = IconPixels(icon)) {
            std::vector<std::string> text = NotificationArea::Rows(*image);
            auto& list = rows.get_ref<nlohmann::ordered_json::array_t&>();
            list.reserve(text.size());
            for (std::string& row : text) list.emplace_back(std::move(row));
        }
        fields["rows"] = std::move(rows);
    }
    LogEvent("tray", fields);
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATAW lpdata) {
    if (lpdata == nullptr ||
        (lpdata->cbSize != NOTIFYICONDATA_PHONE_SIZE &&
         lpdata->cbSize != sizeof(NOTIFYICONDATAW)) ||
        !IsWindow(lpdata->hWnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    NotificationArea& area = NotificationArea::Instance();
    const HICON icon = (lpdata->uFlags & NIF_ICON) != 0 ? lpdata->hIcon : nullptr;
    switch (dwMessage) {
        case NIM_ADD:
            // The phone's area shows pictures only: an entry without one has nothing to show.
            if (!area.Add(lpdata->hWnd, lpdata->uID, icon)) break;
            LogTray("add", *lpdata, icon);
            return TRUE;
        case NIM_MODIFY:
            // Without NIF_ICON nothing the phone shows changes.
            if (icon == nullptr) return area.Contains(lpdata->hWnd, lpdata->uID) ? TRUE : FALSE;
            if (!area.Modify(lpdata->hWnd, lpdata->uID, icon)) break;
            LogTray("modify", *lpdata, icon);
            return TRUE;
        case NIM_DELETE:
            if (!area.Delete(lpdata->hWnd, lpdata->uID)) break;
            LogTray("delete", *lpdata, nullptr);
            return TRUE;
        default:
            break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
