#pragma once

namespace platform {

// Registers the window manager's own classes once, "Dialog" (DefDlgProcW) and the text of
// message boxes, and the controls' classes.
void EnsureSystemClasses();

// The class of a message box's text.
inline constexpr char16_t kMessageBoxTextClass[] = u"MsgBoxText";

}  // namespace platform
