/*
 * Puts the details of one hotkey registration change into named fields and hands them to the event
 * log, for refused changes as well as successful ones.
 */
#include "platform/user/hotkey_events.h"

#include <string>

#include "platform/hardware/event_log.h"
#include "platform/user/window_events.h"

namespace platform {

void LogHotkey(const UserState& user, const char* action, HWND hwnd, int id, UINT vk,
               UINT modifiers, bool ok) {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    std::string window;
    // When the lookup finds no window, the name stays empty and the event is still logged.
    if (const Window* w = user.windows.Get(hwnd)) {
        window = !w->text.empty() ? Utf8Of(w->text) : (w->cls ? Utf8Of(w->cls->name) : "");
    }
    fields["window"] = window;
    fields["id"] = id;
    fields["vk"] = vk;
    fields["modifiers"] = modifiers;
    fields["ok"] = ok;
    LogEvent("hotkey", fields);
}

}  // namespace platform
