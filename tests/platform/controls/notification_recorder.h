// Message-sequence checks of what a control tells its parent: a parent window that
// records every WM_NOTIFY, and a comparison that prints both lists side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commctrl.h"
#include "winuser.h"

namespace controls_test {

// One notification as the parent saw it. Fields that the code does not carry stay -1.
struct Notice {
    UINT code = 0;
    int item = -1;      // NMLISTVIEW / NMITEMACTIVATE iItem
    int oldState = -1;  // NMLISTVIEW uOldState (LVN_ITEMCHANGING, LVN_ITEMCHANGED)
    int newState = -1;
    int key = -1;  // NMLVKEYDOWN wVKey
    bool optional = false;

    // Called on the expected notice with the recorded one as argument, and the order matters: -1
    // on this side means "any", while -1 in `actual` is an ordinary value. An expected item 4 with
    // both states at -1 accepts any change of row 4. `optional` plays no part here.
    bool Matches(const Notice& actual) const {
        return code == actual.code && (item == -1 || item == actual.item) &&
               (oldState == -1 || oldState == actual.oldState) &&
               (newState == -1 || newState == actual.newState) && (key == -1 || key == actual.key);
    }
};

inline std::string NameOf(UINT code) {
    switch (code) {
        case LVN_ITEMCHANGING:
            return "LVN_ITEMCHANGING";
        case LVN_ITEMCHANGED:
            return "LVN_ITEMCHANGED";
        case LVN_INSERTITEM:
            return "LVN_INSERTITEM";
        case LVN_DELETEITEM:
            return "LVN_DELETEITEM";
        case LVN_DELETEALLITEMS:
            return "LVN_DELETEALLITEMS";
        case LVN_ITEMACTIVATE:
            return "LVN_ITEMACTIVATE";
        case LVN_KEYDOWN:
            return "LVN_KEYDOWN";
        case NM_CLICK:
            return "NM_CLICK";
        case NM_DBLCLK:
            return "NM_DBLCLK";
        case NM_RETURN:
            return "NM_RETURN";
        case NM_SETFOCUS:
            return "NM_SETFOCUS";
        case NM_KILLFOCUS:
            return "NM_KILLFOCUS";
        default:
            // Notification codes are negative numbers kept in an unsigned type. The cast prints
            // -100 as "code -100" and not as 4294967196.
            return "code " + std::to_string(static_cast<int>(code));
    }
}

// Fields at -1 are left out, so an expected notice shows just what it checks, for example
// "LVN_ITEMCHANGED item 1 state 0->3". The new state is printed only along with an old one.
inline std::string Describe(const Notice& n) {
    std::ostringstream out;
    out << NameOf(n.code);
    if (n.item != -1) out << " item " << n.item;
    if (n.oldState != -1) out << " state " << n.oldState << "->" << n.newState;
    if (n.key != -1) out << " key " << n.key;
    if (n.optional) out << " (optional)";
    return out.str();
}

// What the recording parent saw, and what it answers to LVN_ITEMCHANGING.
struct Recording {
    std::vector<Notice> notices;
    // The control the notices should come from. This and expectedId have to be set once the
    // control exists, as RecordNotify compares every header with them.
    HWND expectedFrom = nullptr;
    UINT_PTR expectedId = 0;
    // RecordNotify only ever lowers this flag, so one wrong header stays visible however many
    // correct ones follow.
    bool headersMatch = true;
    // Answer TRUE (refuse) to LVN_ITEMCHANGING for this item; -1 for none.
    int refuseItem = -1;
};

// A window procedure has no parameter for test data, so it shares this one object with the tests.
// Being a static in an inline function, it is the same object in every source file, and it keeps
// its contents from one test to the next unless they are reset.
inline Recording& CurrentRecording() {
    static Recording recording;
    return recording;
}

// Records one WM_NOTIFY and gives what the parent answers.
inline LRESULT RecordNotify(WPARAM wParam, LPARAM lParam) {
    Recording& rec = CurrentRecording();
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The control's id arrives twice, in the header and in wParam, and both must agree with the
    // expected one.
    if (header->hwndFrom != rec.expectedFrom || header->idFrom != rec.expectedId ||
        wParam != rec.expectedId)
        rec.headersMatch = false;
    Notice n;
    n.code = header->code;
    // The code decides which larger structure lParam points to; each of them starts with an NMHDR.
    // A code must be listed under the right structure before its fields may be read.
    switch (header->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS: {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
            n.item = lv->iItem;
            // Inserts and deletes use the same structure, but their states are left at -1 as not
            // carried.
            if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED) {
                n.oldState = static_cast<int>(lv->uOldState);
                n.newState = static_cast<int>(lv->uNewState);
            }
            break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RETURN:
        case LVN_ITEMACTIVATE:
            n.item = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            break;
        case LVN_KEYDOWN:
            n.key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
            break;
        default:
            break;
    }
    // The notice is stored before the answer is worked out, so a refused change is recorded too.
    rec.notices.push_back(n);
    if (header->code == LVN_ITEMCHANGING) {
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
        return lv->iItem == rec.refuseItem ? TRUE : FALSE;
    }
    // For LVN_DELETEALLITEMS an answer of 0 asks for the separate notice of each deleted item.
    return 0;
}

inline LRESULT RecordingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
    return RecordNotify(wParam, lParam);
}

// Compares the recorded notices with `expected`; optional entries may be missing.
inline ::testing::AssertionResult SameNotices(const std::vector<Notice>& expected,
                                              const std::vector<Notice>& actual) {
    // `a` is the next recorded notice not yet accounted for. One pass is made without going back:
    // a match uses up a notice, an optional entry without a match is skipped, and a required one
    // without a match ends the comparison. Expected A, optional B, C thus accepts both A, B, C and
    // A, C.
    std::size_t a = 0;
    bool ok = true;
    for (const Notice& e : expected) {
        if (a < actual.size() && e.Matches(actual[a])) {
            ++a;
        } else if (!e.optional) {
            ok = false;
            break;
        }
    }
    // Notices left over at the end are a failure too, so a control may not say more than expected.
    if (ok && a == actual.size()) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "notifications differ\n";
    char line[160];
    std::snprintf(line, sizeof line, "  %-44s | %s\n", "expected", "actual");
    out << line;
    // Rows are paired by position and the shorter side is left blank. After a skipped optional
    // entry the two columns are therefore shifted against each other.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string left = i < expected.size() ? Describe(expected[i]) : "";
        std::string right = i < actual.size() ? Describe(actual[i]) : "";
        std::snprintf(line, sizeof line, "  %-44s | %s\n", left.c_str(), right.c_str());
        out << line;
    }
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace controls_test
