/*
 * Registers the built-in window classes once for the whole process. Threads that call at the same
 * time wait in call_once until the first has finished, so the classes are there when the call
 * returns.
 */
#include "platform/user/system_classes.h"

#include <mutex>

#include "platform/controls/control_classes.h"
#include "platform/user/message_box_text.h"
#include "platform/user/window_class.h"
#include "wingdi.h"
#include "winuser.h"

namespace platform {

void EnsureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        DWORD error = 0;
        WNDCLASSW dialog;
        dialog.lpfnWndProc = DefDlgProcW;
        dialog.cbWndExtra = DLGWINDOWEXTRA;
        dialog.lpszClassName = u"Dialog";
        ClassTable::Instance().Register(dialog, error);
        WNDCLASSW text;
        text.lpfnWndProc = MessageBoxTextProc;
        // A class background may be a system colour index plus one in place of a brush handle.
        text.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        text.lpszClassName = kMessageBoxTextClass;
        ClassTable::Instance().Register(text, error);
        // The controls of the phone are there for every module without being asked for.
        RegisterControlClasses();
    });
}

}  // namespace platform
