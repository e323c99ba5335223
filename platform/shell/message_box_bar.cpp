/*
 * Chooses the answers of a message box from its type and lays them out on soft keys. While
 * installed, Decorate is the decorator for message boxes: it sizes the box to the full screen and
 * then creates its bar.
 */
#include "platform/shell/message_box_bar.h"

#include <vector>

#include "aygshell.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/user/message_box.h"
#include "winuser.h"

namespace platform {

namespace {

struct Answer {
    UINT id;
    const char16_t* text;
};

std::vector<Answer> AnswersOf(UINT type) {
    // The type also carries bits for icons and the like, hence the mask. An unknown type gets the
    // single OK answer, so the list is never empty.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, u"确定"}, {IDCANCEL, u"取消"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"中止"}, {IDRETRY, u"重试"}, {IDIGNORE, u"忽略"}};
        case MB_YESNOCANCEL:
            return {{IDYES, u"是"}, {IDNO, u"否"}, {IDCANCEL, u"取消"}};
        case MB_YESNO:
            return {{IDYES, u"是"}, {IDNO, u"否"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, u"重试"}, {IDCANCEL, u"取消"}};
        default:
            return {{IDOK, u"确定"}};
    }
}

SoftKey PlainKey(const Answer& answer) {
    SoftKey key;
    key.command = answer.id;
    key.text = answer.text;
    return key;
}

void Decorate(HWND box, UINT type) {
    SHINITDLGINFO init;
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = box;
    init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&init);
    // The error is not passed on; if the bar cannot be made, the box goes on without one.
    DWORD error = 0;
    CreateMenuBarWindow(box, MessageBoxBar(type), false, error);
}

}  // namespace

SoftKeyBarTemplate MessageBoxBar(UINT type) {
    const std::vector<Answer> answers = AnswersOf(type);
    SoftKeyBarTemplate bar;
    bar.keys.push_back(PlainKey(answers[0]));
    if (answers.size() == 2) {
        bar.keys.push_back(PlainKey(answers[1]));
    } else if (answers.size() > 2) {
        // For MB_YESNOCANCEL, "是" is on the left key, and this menu holds "否" and "取消" with their
        // own ids. The key itself gets no command.
        SoftKey menu;
        menu.text = u"菜单";
        menu.dropDown = true;
        for (std::size_t i = 1; i < answers.size(); ++i) {
            MenuEntry entry;
            entry.id = answers[i].id;
            entry.text = answers[i].text;
            menu.popup.push_back(entry);
        }
        bar.keys.push_back(menu);
    }
    return bar;
}

void InstallMessageBoxBars() { SetMessageBoxDecorator(Decorate); }

void RemoveMessageBoxBars() { SetMessageBoxDecorator(nullptr); }

}  // namespace platform
