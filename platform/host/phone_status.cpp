/*
 * Gathers a snapshot of the phone as one JSON object, each part read by a small helper from the
 * service that holds it. A part that has no value now, such as the foreground window, becomes JSON
 * null, so the keys are the same in every status.
 */
#include "platform/host/phone_status.h"

#include <string>

#include "mmsystem.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf_convert.h"
#include "platform/shell/notification_area.h"
#include "platform/shell/profile_store.h"
#include "platform/telephony/line_service.h"
#include "winuser.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

std::string Text(HWND window, int (*get)(HWND, LPWSTR, int)) {
    // Zeroed first, so a call that writes nothing gives an empty string. Text beyond the 256 units
    // is cut off.
    WCHAR buffer[256] = {};
    get(window, buffer, static_cast<int>(std::size(buffer)));
    return ToUtf8(buffer);
}

int ClassName(HWND window, LPWSTR buffer, int size) { return GetClassNameW(window, buffer, size); }
int Title(HWND window, LPWSTR buffer, int size) { return GetWindowTextW(window, buffer, size); }

Json Foreground() {
    const HWND window = GetForegroundWindow();
    if (window == nullptr) return nullptr;
    return Json{{"hwnd", reinterpret_cast<std::uintptr_t>(window)},
                {"class", Text(window, ClassName)},
                {"title", Text(window, Title)}};
}

// The first line's equipment state, as `radio` events give it.
Json Radio() {
    const auto state = LineService::Instance().DeviceEquipmentState(0);
    if (!state) return nullptr;
    return *state;
}

Json Profile() {
    // The profiles are matched by key, not by name; an active key that no entry has ends in null.
    const std::u16string active = ActiveProfileKey();
    for (const ProfileEntry& profile : ReadProfiles()) {
        if (profile.key == active)
            return Json{{"order", profile.order}, {"name", ToUtf8(profile.name)}};
    }
    return nullptr;
}

Json Tray() {
    // Made an array explicitly, so that a title bar without icons gives [] and not null.
    Json icons = Json::array();
    for (const NotificationArea::Entry& entry : NotificationArea::Instance().Entries())
        icons.push_back(Json{{"id", entry.id}, {"rows", NotificationArea::Rows(entry.image)}});
    return icons;
}

}  // namespace

Json PhoneStatus() {
    DWORD volume = 0;
    waveOutGetVolume(nullptr, &volume);
    return Json{{"time", Clock::Instance().LocalNow().ToString()},
                {"foreground", Foreground()},
                {"volume", volume},
                {"radio", Radio()},
                {"profile", Profile()},
                {"tray", Tray()}};
}

}  // namespace platform
