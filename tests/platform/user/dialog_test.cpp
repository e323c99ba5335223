// Dialogs: a modal run from its template to EndDialog, the owner's part in it, focus,
// keys, nesting and message boxes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hardware/event_log.h"
#include "platform/user/keyboard.h"
#include "platform/user/user_test.h"
#include "testing/temp_dir.h"

namespace user_test {
namespace {

using platform::KeySource;
using platform::PressKey;

// Modal dialogs are run from a template built in memory, and their results, focus and recorded
// messages are compared with what is expected. DialogBoxIndirectParamW does not return until the
// dialog ends, so input has to come from inside: ScriptedDialogProc follows the Script behind
// g_script and presses one key per timer tick. It writes what it saw back into the same Script,
// which the test reads after the run. g_script and g_template must point to live objects before a
// scripted dialog starts; SetUp sees to that, and a test with its own Script redirects g_script
// first.
constexpr WORD kFirst = 101;
constexpr WORD kLabel = 102;  // not a tab stop
constexpr WORD kSecond = 103;
constexpr WORD kDisabled = 104;

// A dialog of three focusable-looking controls, one of them disabled, and a label.
struct TestTemplate {
    DLGITEMTEMPLATE items[4];
    DLGTEMPLATE dialog;
    TestTemplate() {
        const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        items[0] = DLGITEMTEMPLATE{tab, 0, 4, 4, 60, 10, kFirst, u"Recorder", u"first", 0};
        // Without WS_TABSTOP, and placed between the two enabled stops, so a move from first to
        // second has to pass over it.
        items[1] = DLGITEMTEMPLATE{WS_CHILD | WS_VISIBLE, 0,        4, 16, 60, 10, kLabel,
                                   u"Recorder",           u"label", 0};
        items[2] = DLGITEMTEMPLATE{tab, 0, 4, 28, 60, 10, kSecond, u"Recorder", u"second", 0};
        // A tab stop by style but disabled. As the last item it lies on the way both when down
        // wraps from second and when up wraps from first.
        items[3] = DLGITEMTEMPLATE{tab | WS_DISABLED, 0,           4,           40, 60, 10,
                                   kDisabled,         u"Recorder", u"disabled", 0};
        dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        dialog.cx = 100;
        dialog.cy = 80;
        dialog.caption = u"对话 ";
        dialog.pointSize = 9;
        dialog.typeface = u"System";
        // Points into this same object: a copied TestTemplate would still refer to the items of
        // the one it was copied from.
        dialog.items = items;
        // Must agree with the length of items.
        dialog.cdit = 4;
        testing_support::RecordingClass();
    }
};

// What the dialog procedure under test does, set by each test.
struct Script {
    // Returned from WM_INITDIALOG: TRUE lets the dialog focus its first tab stop, FALSE keeps the
    // focus the procedure set.
    INT_PTR initResult = TRUE;
    HWND focusInInit = nullptr;  // set by the procedure from an id below
    int focusIdInInit = 0;
    bool endInInit = false;
    // Keys pressed from the dialog's timer, one per tick.
    std::vector<UINT> keys;
    // Index into keys, moved on at each press and not reset, so a Script serves one run.
    std::size_t nextKey = 0;
    HWND owner = nullptr;
    // Each tick ANDs in the owner's state, so one tick that finds the owner disabled makes it
    // false for good. It stays true if no tick comes.
    bool ownerEnabledDuringRun = true;
    // The id of each WM_COMMAND that reached ScriptedDialogProc, in order of arrival.
    std::vector<int> commands;
    // Whether to open a nested dialog on the first tick.
    bool nest = false;
    INT_PTR nestedResult = 0;
    HWND focusAfterNested = nullptr;
    HWND foregroundAfterNested = nullptr;
};

// ScriptedDialogProc dereferences this on each message, so no scripted dialog may outlive the
// object it points to.
Script* g_script = nullptr;
const TestTemplate* g_template = nullptr;

INT_PTR ScriptedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The inner dialog of the nesting test. Its timer fires after 50 ms, ahead of the outer one's 100,
// and presses Return; that arrives as IDOK and ends the dialog with 77, a value the outer
// procedure does not use.
INT_PTR NestedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Messages().Name(hwnd, "nested");
            SetTimer(hwnd, 1, 50, nullptr);
            return TRUE;
        case WM_TIMER:
            // The outer dialog's timer keeps running under this one, which ends first.
            KillTimer(hwnd, 1);
            PressKey(VK_RETURN, true, KeySource::Keypad);
            PressKey(VK_RETURN, false, KeySource::Keypad);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) EndDialog(hwnd, 77);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR ScriptedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Messages().Add(hwnd, message, wParam, lParam);
    Script& s = *g_script;
    switch (message) {
        case WM_INITDIALOG:
            Messages().Name(hwnd, "dialog");
            // The names let the tests tell the controls apart in the record. They can be given now
            // because the controls already exist when WM_INITDIALOG arrives.
            Messages().Name(GetDlgItem(hwnd, kFirst), "first");
            Messages().Name(GetDlgItem(hwnd, kSecond), "second");
            if (s.focusIdInInit != 0) SetFocus(GetDlgItem(hwnd, s.focusIdInInit));
            // The procedure carries on after this: EndDialog marks the dialog as finished but does
            // not leave the handler.
            if (s.endInInit) EndDialog(hwnd, 5);
            // The keys wait for the timer so that they are pressed while the modal loop runs and
            // the first focus has been settled.
            SetTimer(hwnd, 1, 100, nullptr);
            return s.initResult;
        case WM_TIMER:
            s.ownerEnabledDuringRun = s.ownerEnabledDuringRun && IsWindowEnabled(s.owner);
            if (s.nest) {
                // Cleared before the call, not after: the nested dialog runs its own message loop,
                // and another tick of this timer could enter here again and open a second one.
                s.nest = false;
                s.nestedResult = DialogBoxIndirectParamW(nullptr, &g_template->dialog, hwnd,
                                                         NestedDialogProc, 0);
                // Taken right after the inner dialog returns, before the key below can end the
                // outer one and move focus and activation on to the owner.
                s.focusAfterNested = GetFocus();
                s.foregroundAfterNested = GetForegroundWindow();
            }
            // Once the keys are used up, further ticks press nothing; the script therefore needs a
            // last key that ends the dialog.
            if (s.nextKey < s.keys.size()) {
                const UINT vk = s.keys[s.nextKey++];
                PressKey(vk, true, KeySource::Keypad);
                PressKey(vk, false, KeySource::Keypad);
            }
            return TRUE;
        case WM_COMMAND:
            s.commands.push_back(LOWORD(wParam));
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // Stops the ticks first, so that no further key is pressed while the dialog
                // closes.
                KillTimer(hwnd, 1);
                // IDOK gives 42 and IDCANCEL 43, so the result alone tells which command came.
                // Other ids are just noted in commands and leave the dialog open.
                EndDialog(hwnd, LOWORD(wParam) == IDOK ? 42 : 43);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// Gives each test a fresh template and Script and an owner window. Tests may change template_ and
// script_ freely before a run, since both are rebuilt with the fixture.
class DialogTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_template = &template_;
        g_script = &script_;
        owner_ = MakeWindow("owner");
        script_.owner = owner_;
        // Comes last, so that the messages from creating the owner are not part of any test's
        // record.
        Messages().Clear();
    }
    void TearDown() override {
        DestroyWindow(owner_);
        g_script = nullptr;
        UserTest::TearDown();
    }
    // Blocks until the dialog has ended and returns the value given to EndDialog; param arrives as
    // the lParam of WM_INITDIALOG.
    INT_PTR Run(LPARAM param = 0) {
        return DialogBoxIndirectParamW(nullptr, &template_.dialog, owner_, ScriptedDialogProc,
                                       param);
    }

    TestTemplate template_;
    Script script_;
    HWND owner_ = nullptr;
};

TEST_F(DialogTest, ModalRunFromInitToEndDialog) {
    script_.keys = {VK_RETURN};
    // How many ticks arrive depends on timing, so they are kept out of the exact sequence compared
    // below.
    Messages().Ignore(WM_TIMER);
    const INT_PTR result = Run(0x1234);
    EXPECT_EQ(result, 42);
    // The dialog's procedure from its font to its end; the owner's part beside it.
    const ExpectedMessage kDialog[] = {
        {WM_SETFONT, 0, 0, 0, "dialog"},
        {WM_INITDIALOG, kLParam, 0, 0x1234, "dialog"},
        // The first tab stop takes the focus, which activates the (still hidden) dialog.
        {WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, reinterpret_cast<LPARAM>(owner_), "dialog"},
        {WM_SETFOCUS, 0, 0, 0, "dialog"},
        {WM_KILLFOCUS, 0, 0, 0, "dialog"},
        {WM_SHOWWINDOW, kWParam, TRUE, 0, "dialog"},
        {WM_WINDOWPOSCHANGING, 0, 0, 0, "dialog"},
        {WM_WINDOWPOSCHANGED, 0, 0, 0, "dialog"},
        {WM_COMMAND, kWParam, IDOK, 0, "dialog"},
        // EndDialog: the focus leaves the controls for the dialog, the owner is enabled
        // and active again, then the dialog hides and goes.
        {WM_SETFOCUS, 0, 0, 0, "dialog"},
        {WM_ACTIVATE, kWParam, WA_INACTIVE, 0, "dialog"},
        {WM_KILLFOCUS, 0, 0, 0, "dialog"},
        {WM_WINDOWPOSCHANGING, 0, 0, 0, "dialog"},
        {WM_WINDOWPOSCHANGED, 0, 0, 0, "dialog"},
        {WM_DESTROY, 0, 0, 0, "dialog"},
        {WM_NCDESTROY, 0, 0, 0, "dialog"},
        {0}};
    // One run is compared twice, once for the dialog and once for the owner. The record is taken
    // out and kept in all, then put back before each comparison.
    const std::vector<testing_support::RecordedMessage> all = Messages().Take();
    for (const auto& m : all) Messages().Add(m.hwnd, m.message, m.wParam, m.lParam);
    EXPECT_TRUE(Messages().Matches(kDialog, "dialog", "dialog"));
    for (const auto& m : all) Messages().Add(m.hwnd, m.message, m.wParam, m.lParam);
    const ExpectedMessage kOwner[] = {{WM_ACTIVATE, kWParam, WA_INACTIVE, 0, "owner"},
                                      {WM_KILLFOCUS, 0, 0, 0, "owner"},
                                      {WM_ENABLE, kWParam, FALSE, 0, "owner"},
                                      {WM_ENABLE, kWParam, TRUE, 0, "owner"},
                                      {WM_ACTIVATE, kWParam, WA_ACTIVE, 0, "owner"},
                                      {WM_SETFOCUS, 0, 0, 0, "owner"},
                                      {0}};
    EXPECT_TRUE(Messages().Matches(kOwner, "owner", "owner"));
    // False also proves that at least one tick came, because the flag starts as true.
    EXPECT_FALSE(script_.ownerEnabledDuringRun) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetForegroundWindow(), owner_);
    EXPECT_EQ(GetFocus(), owner_);
    EXPECT_EQ(FindWindowW(u"Dialog", u"对话 "), nullptr) << "the dialog is gone";
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstTabStopFalseKeepsTheProceduresChoice) {
    HWND focused = nullptr;
    script_.keys = {VK_RETURN};
    Messages().Clear();
    Run();
    for (const auto& m : Messages().Take()) {
        if (m.message == WM_SETFOCUS && m.window == "first") focused = m.hwnd;
        if (m.message == WM_SETFOCUS && m.window == "second") ADD_FAILURE() << "second focused";
    }
    EXPECT_NE(focused, nullptr) << "TRUE: the first tab stop";

    // script_ has used up its key, so the second run needs a Script of its own.
    Script other;
    other.owner = owner_;
    other.initResult = FALSE;
    // The procedure focuses this control itself during WM_INITDIALOG; with FALSE returned, the
    // dialog must not move the focus to first afterwards.
    other.focusIdInInit = kSecond;
    other.keys = {VK_RETURN};
    g_script = &other;
    Messages().Clear();
    EXPECT_EQ(Run(), 42);
    // Keeps the latest match only: the focus may pass through another control on the way, and
    // where it ends up is what counts.
    std::string lastFocus;
    for (const auto& m : Messages().Take()) {
        if (m.message == WM_SETFOCUS && (m.window == "first" || m.window == "second"))
            lastFocus = m.window;
    }
    EXPECT_EQ(lastFocus, "second") << "FALSE: the focus the procedure chose stays";
}

// Up and down move between the enabled tab stops, wrapping; the action key is IDOK, or
// the default id once one is set; Back is IDCANCEL.
TEST_F(DialogTest, KeysMoveTheFocusAndEndTheDialog) {
    struct Case {
        std::vector<UINT> keys;
        std::vector<int> commands;
        INT_PTR result;
        // The last of the two enabled controls to get WM_SETFOCUS during the run. Focus that moves
        // to the dialog or the owner at the end is not counted.
        const char* focusBeforeEnd;
    };
    // For the second case: the focus starts on first, down goes past the label to second, down
    // again skips the disabled control and wraps to first, and Return then gives IDOK and 42.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, {IDOK}, 42, "second"},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {IDOK}, 42, "first"},  // the disabled one is skipped
        {{VK_UP, VK_ESCAPE}, {IDCANCEL}, 43, "second"},        // up from the first wraps
        {{VK_ESCAPE}, {IDCANCEL}, 43, "first"},
    };
    for (const Case& c : cases) {
        // Made anew for each case so that nextKey starts at 0 and commands is empty. A local is
        // enough, as Run does not return before the dialog has ended.
        Script s;
        s.owner = owner_;
        s.keys = c.keys;
        g_script = &s;
        Messages().Clear();
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(s.commands, c.commands);
        std::string lastFocus;
        for (const auto& m : Messages().Take()) {
            if (m.message == WM_SETFOCUS && (m.window == "first" || m.window == "second"))
                lastFocus = m.window;
        }
        EXPECT_EQ(lastFocus, c.focusBeforeEnd) << "after " << c.keys.size() << " keys";
    }
}

// Makes kSecond the default id, then hands the rest to ScriptedDialogProc, WM_INITDIALOG included,
// since that starts the timer which presses the key. Return then arrives as command 103 and ends
// the dialog with 9; with the default unchanged it would be IDOK and 42.
INT_PTR DefaultIdProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SendMessageW(hwnd, DM_SETDEFID, kSecond, 0);
    if (message == WM_COMMAND && LOWORD(wParam) == kSecond) {
        EndDialog(hwnd, 9);
        return TRUE;
    }
    return ScriptedDialogProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, ActionKeyGivesTheDefaultId) {
    script_.keys = {VK_RETURN};
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &template_.dialog, owner_, DefaultIdProc, 0), 9);
}

TEST_F(DialogTest, EndDialogDuringInitNeverShowsTheDialogNorDisablesTheOwner) {
    script_.endInInit = true;
    EXPECT_EQ(Run(), 5);
    // The result 5 shows just that EndDialog took effect. Whether the dialog appeared or the owner
    // was disabled in between can be seen only in the record.
    bool shown = false;
    for (const auto& m : Messages().Take()) {
        if (m.window == "dialog" && m.message == WM_SHOWWINDOW) shown = true;
        if (m.window == "owner" && m.message == WM_ENABLE) ADD_FAILURE() << "owner touched";
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(GetForegroundWindow(), owner_);
}

TEST_F(DialogTest, NestedModalDialogsHandActivationBackInOrder) {
    // The first tick opens the inner dialog and, once that has returned, goes on to press Return
    // for the outer one. So 77 is stored before the outer run ends with 42.
    script_.nest = true;
    script_.keys = {VK_RETURN};
    EXPECT_EQ(Run(), 42);
    EXPECT_EQ(script_.nestedResult, 77);
    // After the inner dialog: the outer one is enabled, in front and has its focus back.
    ASSERT_NE(script_.foregroundAfterNested, nullptr);
    // Neither null nor the owner, which leaves the outer dialog as the window in front.
    EXPECT_NE(script_.foregroundAfterNested, owner_);
    EXPECT_NE(script_.focusAfterNested, nullptr);
    EXPECT_EQ(GetForegroundWindow(), owner_);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, CloseIsCancel) {
    struct Closer {
        static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            // Posted, not sent, so it is handled after WM_INITDIALOG has returned. The procedure
            // answers FALSE to WM_CLOSE, which leaves it to the dialog's default handling; that
            // must produce the command IDCANCEL.
            if (message == WM_INITDIALOG) PostMessageW(hwnd, WM_CLOSE, 0, 0);
            if (message == WM_COMMAND) {
                // The id itself becomes the result, so a command other than IDCANCEL would show in
                // the comparison.
                EndDialog(hwnd, LOWORD(wParam));
                return TRUE;
            }
            (void)lParam;
            return FALSE;
        }
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &template_.dialog, owner_, Closer::Proc, 0),
              IDCANCEL);
}

TEST_F(DialogTest, ItemHelpersAndDialogValues) {
    bool ran = false;
    struct Check {
        static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
            if (message != WM_INITDIALOG) return FALSE;
            // The address of ran travels through the dialog's init parameter. Setting it proves
            // that the checks were reached; without it, a dialog that skipped WM_INITDIALOG would
            // leave them silently undone.
            bool& ok = *reinterpret_cast<bool*>(lParam);
            ok = true;
            EXPECT_TRUE(SetDlgItemTextW(hwnd, kFirst, u"一二"));
            WCHAR text[8];
            // Two characters, the terminating null not counted.
            EXPECT_EQ(GetDlgItemTextW(hwnd, kFirst, text, 8), 2u);
            EXPECT_EQ(std::u16string(text), u"一二");
            // No control has the id 999. The buffer still holds the earlier text, so the null
            // checked next must have been written by this call.
            EXPECT_EQ(GetDlgItemTextW(hwnd, 999, text, 8), 0u);
            EXPECT_EQ(text[0], 0);
            // TRUE asks for signed handling on both calls; the cast to UINT keeps the bit pattern,
            // and the cast back on reading gives -12 again.
            SetDlgItemInt(hwnd, kSecond, static_cast<UINT>(-12), TRUE);
            BOOL translated = FALSE;
            EXPECT_EQ(static_cast<int>(GetDlgItemInt(hwnd, kSecond, &translated, TRUE)), -12);
            EXPECT_TRUE(translated);
            EXPECT_EQ(SendDlgItemMessageW(hwnd, kFirst, WM_GETTEXTLENGTH, 0, 0), 2);
            // SetWindowLongW returns the previous value, which is 0 for a new dialog.
            EXPECT_EQ(SetWindowLongW(hwnd, DWL_USER, 55), 0);
            EXPECT_EQ(GetWindowLongW(hwnd, DWL_USER), 55);
            EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongW(hwnd, DWL_DLGPROC)), &Proc);
            EXPECT_EQ(GetParent(hwnd), GetWindow(hwnd, GW_OWNER)) << "a pop-up's parent";
            // Converted in place from dialog units to pixels. The pixel size depends on the font,
            // so the checks ask only for more than zero.
            RECT r{0, 0, 4, 8};
            EXPECT_TRUE(MapDialogRect(hwnd, &r));
            EXPECT_GT(r.right, 0);
            EXPECT_GT(r.bottom, 0);
            // Ends the dialog within its initialization, so this test needs neither timer nor
            // keys.
            EndDialog(hwnd, 1);
            return TRUE;
        }
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &template_.dialog, owner_, Check::Proc,
                                      reinterpret_cast<LPARAM>(&ran)),
              1);
    EXPECT_TRUE(ran);
}

// The answer a message box gives for the key pressed while it runs.
UINT g_boxKey = 0;
// A timer without a window, because the test has no handle of the box that MessageBoxW creates. It
// removes itself before pressing, so each box gets one key.
void CALLBACK PressBoxKey(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PressKey(g_boxKey, true, KeySource::Keypad);
    PressKey(g_boxKey, false, KeySource::Keypad);
}

TEST_F(DialogTest, MessageBoxAnswersTheKeysAndIsLogged) {
    testing_support::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    ASSERT_TRUE(platform::EventLog::Instance().Open(log.string()));
    struct Case {
        UINT type;
        UINT key;
        int answer;
    };
    // Return takes the default button, which MB_DEFBUTTON2 moves from Yes to No. Escape takes the
    // negative answer, or OK where that is the sole button.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_YESNO, VK_RETURN, IDYES},
        {MB_YESNO, VK_ESCAPE, IDNO},
        {MB_YESNO, VK_F2, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        g_boxKey = c.key;
        // Has to be set before the call, since MessageBoxW blocks; the box's own message loop then
        // delivers the tick.
        SetTimer(nullptr, 0, 200, PressBoxKey);
        EXPECT_EQ(MessageBoxW(owner_, u"正文", u"暂不支持", c.type), c.answer)
            << "type " << c.type << " key " << c.key;
        EXPECT_EQ(GetForegroundWindow(), owner_);
    }
    // Closed before the file is read, so that all lines have been written out.
    platform::EventLog::Instance().Close();
    std::ifstream in(log);
    std::string line;
    int boxes = 0;
    while (std::getline(in, line)) {
        if (line.find("\"message-box\"") == std::string::npos) continue;
        ++boxes;
        EXPECT_NE(line.find("\"title\":\"暂不支持\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"text\":\"正文\""), std::string::npos) << line;
    }
    // One line for each of the seven cases; a box logged twice would fail as well.
    EXPECT_EQ(boxes, 7);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

// The key capture popup's way: all keys while it is active, the first one taken.
UINT g_captured = 0;
INT_PTR CaptureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetTimer(hwnd, 1, 100, nullptr);
            return TRUE;
        case WM_ACTIVATE:
            // Tied to activation, so the mode also ends when the dialog loses it, and hotkeys work
            // again after the popup without a separate call.
            AllKeys(LOWORD(wParam) != WA_INACTIVE);
            return TRUE;
        case WM_TIMER: {
            static const UINT keys[] = {VK_LWIN, VK_TSOFT1};
            static int next = 0;
            // Ticks alternate: the first presses VK_LWIN, the second VK_TSOFT1. The first is
            // passed over below, so the capture must come from the second.
            const UINT vk = keys[next++ % 2];
            PressKey(vk, true, KeySource::Keypad);
            PressKey(vk, false, KeySource::Keypad);
            return TRUE;
        }
        case WM_KEYDOWN:
            // Keys that may not be captured leave the dialog open and the timer running, so the
            // next tick can offer another.
            if (wParam != VK_LWIN && wParam != VK_PROCESSKEY) {
                g_captured = static_cast<UINT>(wParam);
                KillTimer(hwnd, 1);
                EndDialog(hwnd, 1);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

TEST_F(DialogTest, WithAllKeysTheDialogGetsKeysAHotkeyWouldTake) {
    HWND tray = MakeWindow("tray", WS_POPUP);
    // Without AllKeys this registration would turn the key into a WM_HOTKEY for the tray window,
    // and the popup would not see it.
    ASSERT_TRUE(RegisterHotKey(tray, 0, MOD_KEYUP, VK_TSOFT1));
    DLGTEMPLATE popup;
    popup.style = WS_POPUP | WS_VISIBLE;
    popup.cx = 50;
    popup.cy = 20;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &popup, owner_, CaptureProc, 0), 1);
    EXPECT_EQ(g_captured, static_cast<UINT>(VK_TSOFT1)) << "the soft key, not the Home key";
    Messages().Clear();
    // The release waits until after the comparison: with MOD_KEYUP it brings a second WM_HOTKEY,
    // while the list expects one.
    PressKey(VK_TSOFT1, true, KeySource::Keypad);
    Pump();
    const ExpectedMessage kHotkeyAgain[] = {{WM_HOTKEY, kWParam, 0, 0, "tray"}, {0}};
    EXPECT_TRUE(Messages().Matches(kHotkeyAgain, "after the popup", "tray"));
    PressKey(VK_TSOFT1, false, KeySource::Keypad);
    DestroyWindow(tray);
}

bool g_visibleAtFirstTick = false;
INT_PTR HiddenTemplateProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetTimer(hwnd, 1, 10, nullptr);
        return TRUE;
    }
    if (message == WM_TIMER) {
        // Sampled before EndDialog, which hides the dialog.
        g_visibleAtFirstTick = IsWindowVisible(hwnd) != FALSE;
        EndDialog(hwnd, 3);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, AModalDialogWithoutWsVisibleShowsWhenIdle) {
    // Changes the fixture's own template, so other tests still get a visible one.
    template_.dialog.style &= ~static_cast<DWORD>(WS_VISIBLE);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &template_.dialog, owner_, HiddenTemplateProc, 0),
              3);
    EXPECT_TRUE(g_visibleAtFirstTick);
}

LRESULT ArrowEaterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered before the recording, so these queries do not show up in the record.
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    Messages().Add(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, AControlThatWantsArrowsKeepsUpAndDown) {
    // A static initializer runs once per process, so the class is not registered again if the test
    // is repeated.
    static const bool registered = [] {
        WNDCLASSW cls;
        cls.lpfnWndProc = ArrowEaterProc;
        cls.lpszClassName = u"ArrowEater";
        return RegisterClassW(&cls) != 0;
    }();
    (void)registered;
    // The first tab stop takes the initial focus, so this control is the one that receives the
    // Down key.
    template_.items[0].windowClass = u"ArrowEater";
    script_.keys = {VK_DOWN, VK_RETURN};
    EXPECT_EQ(Run(), 42);
    int downs = 0;
    bool secondFocused = false;
    for (const auto& m : Messages().Take()) {
        if (m.window == "first" && m.message == WM_KEYDOWN && m.wParam == VK_DOWN) ++downs;
        if (m.window == "second" && m.message == WM_SETFOCUS) secondFocused = true;
    }
    // The key must arrive at the control as an ordinary WM_KEYDOWN, exactly once, and the focus
    // must not move to second as it does for the usual controls.
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(secondFocused);
}

}  // namespace
}  // namespace user_test
