/*
 * Records the messages that window and dialog procedures receive in one shared log and checks them
 * against a table of expected rows. The procedures hand each message to the log, which drops the
 * ignored kinds and attaches the window's name. A comparison takes the recording out of the log,
 * walks it alongside the table, and on a mismatch prints both sides as text. Names and the ignore
 * set outlive a comparison and last until the log is reset.
 */
#include "testing/message_sequence.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "wingdi.h"

namespace testing_support {

namespace {

struct MessageName {
    UINT message;
    const char* name;
};

// Searched from the top, and the first row with the number wins. A message not listed here still
// gets a text from NameOf, built from its number.
const MessageName kNames[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_HOTKEY, "WM_HOTKEY"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {DM_GETDEFID, "DM_GETDEFID"},
    {DM_SETDEFID, "DM_SETDEFID"},
};

// Digits only, without a 0x prefix. An lParam of -1 is widened with its sign by the callers' cast
// and prints as sixteen f's.
std::string Hex(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", value);
    return text;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam, const std::string& window) {
    std::string text = MessageLog::NameOf(message);
    text += " w=" + Hex(wParam) + " l=" + Hex(static_cast<unsigned long long>(lParam));
    if (!window.empty()) text += " [" + window + "]";
    return text;
}

std::string Describe(const ExpectedMessage& e) {
    std::string text = MessageLog::NameOf(e.message);
    // A field whose flag is not set prints as *, because Same does not compare it either.
    text += (e.flags & kWParam) ? " w=" + Hex(e.wParam) : " w=*";
    text += (e.flags & kLParam) ? " l=" + Hex(static_cast<unsigned long long>(e.lParam)) : " l=*";
    if (e.window != nullptr) text += std::string(" [") + e.window + "]";
    if (e.flags & kOptional) text += " (optional)";
    return text;
}

bool Same(const ExpectedMessage& e, const RecordedMessage& r) {
    if (e.message != r.message) return false;
    if ((e.flags & kWParam) && e.wParam != r.wParam) return false;
    if ((e.flags & kLParam) && e.lParam != r.lParam) return false;
    if (e.window != nullptr && r.window != e.window) return false;
    return true;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, so messages that DefWindowProcW sends in turn, such as
    // WM_SIZE during WM_WINDOWPOSCHANGED, follow their cause in the log. Add has released the lock
    // by then, which lets those nested calls record too.
    Messages().Add(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

MessageLog::MessageLog() { Reset(); }

void MessageLog::Reset() {
    std::lock_guard guard(lock_);
    recorded_.clear();
    names_.clear();
    ignored_.clear();
    // Matching is by number alone. DM_GETDEFID is WM_USER+0 in Win32, so a control's own message
    // with that number is dropped as well.
    const UINT noisy[] = {
        WM_GETTEXT,        WM_GETTEXTLENGTH,   WM_GETDLGCODE,  WM_GETFONT,     WM_CTLCOLORMSGBOX,
        WM_CTLCOLOREDIT,   WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSCROLLBAR,
        WM_CTLCOLORSTATIC, WM_PAINT,           WM_ERASEBKGND,  DM_GETDEFID};
    for (UINT m : noisy) ignored_.insert(m);
}

void MessageLog::Name(HWND hwnd, std::string name) {
    std::lock_guard guard(lock_);
    // Messages that came before the window had a name (its creation) get it too.
    for (RecordedMessage& r : recorded_) {
        // Only unnamed entries change: after a second Name for the same handle, what was recorded
        // under the first name keeps it.
        if (r.hwnd == hwnd && r.window == "?") r.window = name;
    }
    // The move comes last because the loop above still copies `name`.
    names_.emplace_back(hwnd, std::move(name));
}

void MessageLog::Add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard guard(lock_);
    if (ignored_.count(message) != 0) return;
    RecordedMessage r;
    r.hwnd = hwnd;
    r.message = message;
    r.wParam = wParam;
    r.lParam = lParam;
    r.window = "?";
    // Searched from the newest entry back, so the latest name given to a handle wins, also when
    // the handle has been reused for another window.
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
        if (it->first == hwnd) {
            r.window = it->second;
            break;
        }
    }
    recorded_.push_back(std::move(r));
}

void MessageLog::Clear() {
    std::lock_guard guard(lock_);
    recorded_.clear();
}

std::vector<RecordedMessage> MessageLog::Take() {
    std::lock_guard guard(lock_);
    std::vector<RecordedMessage> out;
    // The swap empties the log under the same lock that reads it, so no message can be added
    // between the two and lost.
    out.swap(recorded_);
    return out;
}

std::string MessageLog::NameOf(UINT message) {
    // The table goes before the WM_USER test, since the DM_ messages lie in that range and would
    // otherwise print as WM_USER+0 and WM_USER+1. Unlisted, WM_USER+5 prints as "WM_USER+5" and
    // 0x2A as "0x2a".
    for (const MessageName& n : kNames) {
        if (n.message == message) return n.name;
    }
    if (message >= WM_USER) return "WM_USER+" + std::to_string(message - WM_USER);
    return "0x" + Hex(message);
}

::testing::AssertionResult MessageLog::Matches(const ExpectedMessage* expected, const char* context,
                                               const char* only) {
    // Take locks for itself and the mutex is not recursive, so this method must not hold the lock
    // here. The messages of windows filtered out below leave the log too.
    std::vector<RecordedMessage> actual = Take();
    if (only != nullptr)
        std::erase_if(actual, [&](const RecordedMessage& r) { return r.window != only; });
    std::vector<ExpectedMessage> wanted;
    // The row with message 0 ends the table, so WM_NULL, which is 0, cannot be expected.
    for (const ExpectedMessage* e = expected; e->message != 0; ++e) wanted.push_back(*e);
    std::size_t i = 0;
    std::size_t j = 0;
    bool ok = true;
    // Walks both lists without going back. For rows SHOW, optional ACTIVATE, SIZE and a recording
    // of SHOW, SIZE, the optional row is skipped and SIZE then matches. An optional row that does
    // match takes the message, even if a later required row needed it. A recorded message with no
    // row to match is a failure.
    while (i < wanted.size() || j < actual.size()) {
        if (i < wanted.size() && j < actual.size() && Same(wanted[i], actual[j])) {
            ++i;
            ++j;
        } else if (i < wanted.size() && (wanted[i].flags & kOptional)) {
            ++i;
        } else {
            ok = false;
            break;
        }
    }
    if (ok) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << context << ": the messages differ (first difference at expected " << i << ", actual "
        << j << ")\n";
    // Rows are paired by position, not by match. After a skipped optional row i and j differ, and
    // both of their rows get the > mark.
    const std::size_t rows = std::max(wanted.size(), actual.size());
    for (std::size_t k = 0; k < rows; ++k) {
        std::string left = k < wanted.size() ? Describe(wanted[k]) : "";
        std::string right = k < actual.size() ? Describe(actual[k].message, actual[k].wParam,
                                                         actual[k].lParam, actual[k].window)
                                              : "";
        // Pads the left side to 52 columns; taking the larger size keeps a longer text from being
        // cut.
        left.resize(std::max<std::size_t>(left.size(), 52), ' ');
        out << (k == i || k == j ? "> " : "  ") << left << " | " << right << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

MessageLog& Messages() {
    static MessageLog log;
    return log;
}

LPCWSTR RecordingClass() {
    // The static's initializer runs once, on the first call, so later calls do not register the
    // class again.
    static const bool registered = [] {
        WNDCLASSW cls;
        cls.lpfnWndProc = RecordingProc;
        // Win32 takes a system colour as a brush when it is given as its index plus one, which
        // keeps index 0 distinct from no brush.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        cls.lpszClassName = u"Recorder";
        return RegisterClassW(&cls) != 0;
    }();
    (void)registered;
    return u"Recorder";
}

INT_PTR RecordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Messages().Add(hwnd, message, wParam, lParam);
    // FALSE leaves each message to the dialog manager's default handling; for WM_INITDIALOG it
    // also tells the manager not to set the initial focus.
    return FALSE;
}

}  // namespace testing_support
