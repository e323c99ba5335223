/*
 * Turns window handles and texts into forms fit for JSON and writes the log events of top-level
 * windows from them.
 */
#include "platform/user/window_events.h"

#include "platform/hardware/event_log.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

std::string Utf8Of(const std::u16string& text) { return ToUtf8(text); }

std::uint64_t HandleNumber(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

void LogWindowEventLocked(const char* action, const Window* window) {
    // A null window is accepted and ignored, so callers need not test first.
    if (window == nullptr || window->IsChild()) return;
    nlohmann::ordered_json fields;
    fields["action"] = action;
    fields["hwnd"] = HandleNumber(window->hwnd);
    // A window without a class is logged with an empty name.
    fields["class"] = window->cls ? Utf8Of(window->cls->name) : std::string();
    fields["title"] = Utf8Of(window->text);
    LogEvent("window", fields);
}

}  // namespace platform
