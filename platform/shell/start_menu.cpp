/*
 * Turns the shortcuts of the Start menu folder into menu rows and starts the one whose command is
 * chosen. StartMenuEntries remembers the files behind the rows it returns, and RunStartMenuCommand
 * looks a command up in that list, so a folder changed in between does not shift the rows.
 */
#include "platform/shell/start_menu.h"

#include <mutex>
#include <vector>

#include "platform/kernel/shortcut_file.h"
#include "platform/shell/shell_folder.h"
#include "platform/shell/startup_folder.h"

namespace platform {

namespace {

std::mutex g_lock;
// The shortcuts behind the rows last shown, by row.
std::vector<std::filesystem::path>& ShownShortcuts() {
    static std::vector<std::filesystem::path> shown;
    return shown;
}

}  // namespace

MenuEntries StartMenuEntries() {
    MenuEntries entries;
    std::vector<std::filesystem::path> shortcuts;
    for (const ShellFolderFile& file : ShellFolderFiles(kStartMenuFolder)) {
        if (!IsShortcutName(file.name) || shortcuts.size() >= kStartMenuMaxRows) continue;
        MenuEntry row;
        // Numbered by accepted shortcuts, not by files, so the id less the first command is the
        // index into the remembered list; 64 rows span 0x5100 to 0x513F.
        row.id = kStartMenuFirstCommand + static_cast<UINT>(shortcuts.size());
        row.text = file.name.substr(0, file.name.size() - 4);
        entries.push_back(std::move(row));
        shortcuts.push_back(file.host);
    }
    if (entries.empty()) {
        MenuEntry none;
        none.text = u"(空)";
        none.grayed = true;
        entries.push_back(std::move(none));
    }
    // The folder is read before locking; the lock covers just the swap.
    std::lock_guard guard(g_lock);
    ShownShortcuts() = std::move(shortcuts);
    return entries;
}

bool RunStartMenuCommand(UINT command) {
    std::filesystem::path shortcut;
    {
        std::lock_guard guard(g_lock);
        const std::vector<std::filesystem::path>& shown = ShownShortcuts();
        // The lower bound is tested first because the unsigned subtraction would wrap.
        if (command < kStartMenuFirstCommand || command - kStartMenuFirstCommand >= shown.size())
            return false;
        shortcut = shown[command - kStartMenuFirstCommand];
    }
    return StartShortcutFile(shortcut);
}

}  // namespace platform
