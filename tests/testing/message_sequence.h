#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "winuser.h"

namespace testing_support {

// Message-sequence tests: window procedures record what they receive, and a test
// compares the recording with a table of what it expects.
//
//   static const ExpectedMessage kShow[] = {
//       {WM_SHOWWINDOW, kWParam, TRUE},
//       {WM_WINDOWPOSCHANGING},
//       {WM_ACTIVATE, kWParam | kOptional, WA_ACTIVE},
//       {0}};
//   EXPECT_TRUE(Messages().Matches(kShow, "show"));
enum : unsigned {
    kWParam = 1u,    // wParam must be as given
    kLParam = 2u,    // lParam must be as given
    kOptional = 4u,  // may be missing
};

struct ExpectedMessage {
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* window = nullptr;  // the recorded window's name; null for any
};

struct RecordedMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string window;
};

class MessageLog {
public:
    // Messages that are not recorded (by default the queries that come and go with
    // painting and text: WM_GETTEXT, WM_GETDLGCODE, WM_CTLCOLOR*, ...).
    MessageLog();
    void Ignore(UINT message) { ignored_.insert(message); }
    void Record(UINT message) { ignored_.erase(message); }

    // Windows get names in the recording; unnamed ones are "?".
    void Name(HWND hwnd, std::string name);
    void Add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Clear();
    // Clears and forgets the names and every Ignore and Record since construction.
    void Reset();
    std::vector<RecordedMessage> Take();

    // Compares and clears. `expected` ends with an entry whose message is 0. On a
    // mismatch the failure shows both sides, line by line, with message names.
    // With `only`, the messages of other windows are left out first.
    ::testing::AssertionResult Matches(const ExpectedMessage* expected, const char* context,
                                       const char* only = nullptr);

    static std::string NameOf(UINT message);

private:
    std::mutex lock_;
    std::vector<RecordedMessage> recorded_;
    std::vector<std::pair<HWND, std::string>> names_;
    std::set<UINT> ignored_;
};

// The log the recording procedures below write to.
MessageLog& Messages();

// A window class whose procedure records every message and then calls DefWindowProcW.
// Registered on first use.
LPCWSTR RecordingClass();
// The same for dialogs: a dialog procedure that records and returns FALSE.
INT_PTR RecordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace testing_support
