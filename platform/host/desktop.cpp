/*
 * Finds and loads the desktop module at run time, so that the executable itself need not be linked
 * with it. LoadDesktop does the work once for the process and hands every caller the same table of
 * functions, or the same error text.
 */
#include "platform/host/desktop.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace platform {

namespace {

constexpr const char* kModuleFile = "orlivan-desktop.so";

}  // namespace

const DesktopModule* LoadDesktop(std::string& error) {
    // call_once makes concurrent first callers wait for one load. A failure is kept as well: later
    // calls report loadError again without another try.
    static std::once_flag once;
    static const DesktopModule* module = nullptr;
    static std::string loadError;
    std::call_once(once, [] {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            loadError = "cannot find the executable: " + ec.message();
            return;
        }
        // A build keeps it beside the executable; an installed phone in lib/orlivan/.
        std::string path = (self.parent_path() / kModuleFile).string();
        // For /usr/bin/orlivan this is /usr/lib/orlivan/orlivan-desktop.so. The file beside the
        // executable wins when both exist, and is the one named in the error when neither does.
        const auto installed = self.parent_path().parent_path() / "lib" / "orlivan" / kModuleFile;
        if (!std::filesystem::exists(path, ec) && std::filesystem::exists(installed, ec))
            path = installed.string();
        // Never closed: the window and the sound card live until the process ends.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            loadError = why != nullptr ? why : "cannot load " + path;
            return;
        }
        using Entry = const DesktopModule* (*)();
        // The lookup by plain name works because the entry is declared extern "C", which leaves
        // its name unmangled.
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "OrlivanDesktopModule"));
        if (entry == nullptr) {
            loadError = path + " has no OrlivanDesktopModule";
            return;
        }
        module = entry();
    });
    if (module == nullptr) error = loadError;
    return module;
}

const char* DesktopKeyHelp() {
    return "window keys: F5 or left Alt = left soft key, F6 or right Alt = right soft key,\n"
           "  arrows = navigation, Enter = action, Esc or Backspace = back, Home = home,\n"
           "  0-9, * (Shift+8 or keypad *), # (Shift+3) = keypad, F3 = talk, F4 = end,\n"
           "  Page Up/Down = volume, F7 = record, F8 = jog dial, F11 = screenshot,\n"
           "  F1 = this help, closing the window powers the phone off\n";
}

}  // namespace platform
