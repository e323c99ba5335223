#pragma once

namespace platform {

// Registers the classes of this folder ("Static", "Button", "Edit", "ListBox", "ComboBox",
// "msctls_updown32", "SysDateTimePick32", "SysListView32") for every module of the
// process, with what each adds to the window dump. Safe to call again: a class that is
// there already is left as it is. The window manager calls it before the first window.
void RegisterControlClasses();

}  // namespace platform
