// Shell_NotifyIcon: the notification area as programs change it, and the `tray` events of
// each change that takes.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/hardware/event_log.h"
#include "platform/shell/notification_area.h"
#include "shell_test_support.h"
#include "shellapi.h"
#include "testing/phone_process.h"
#include "testing/temp_dir.h"
#include "wingdi.h"

namespace shell_test {
namespace {

using platform::NotificationArea;

// Gives each test an open event log, one window to own the icons and an empty notification area.
class NotifyIconTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(platform::EventLog::Instance().Open(log_.string()));
        window_ = MakeWindow();
        // The area is a single instance shared by the whole process, so icons left by an earlier
        // test would otherwise turn up in Ids().
        NotificationArea::Instance().Clear();
    }
    void TearDown() override {
        platform::EventLog::Instance().Close();
        for (HICON icon : icons_) DestroyIcon(icon);
        ShellTest::TearDown();
    }

    // Builds a request that carries an icon and nothing else. The handle also goes into icons_, so
    // TearDown destroys it even when a test later overwrites nid.hIcon.
    NOTIFYICONDATA Record(UINT id, const std::vector<const char*>& rows) {
        NOTIFYICONDATA nid;
        nid.cbSize = NOTIFYICONDATA_PHONE_SIZE;
        nid.hWnd = window_;
        nid.uID = id;
        nid.uFlags = NIF_ICON;
        nid.hIcon = IconFromRows(rows);
        icons_.push_back(nid.hIcon);
        return nid;
    }
    // Reads the file anew on each call, while the log is still open, so the result covers what has
    // been logged up to then.
    std::vector<nlohmann::json> TrayEvents() const {
        return testing_support::EventsOf(testing_support::ReadEvents(log_), "tray");
    }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const auto& e : NotificationArea::Instance().Entries()) ids.push_back(e.id);
        return ids;
    }

    testing_support::TempDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    std::filesystem::path log_ = dir_.path() / "events.jsonl";
    HWND window_ = nullptr;
    std::vector<HICON> icons_;
};

// The two pictures differ, so comparing rows tells whether a request replaced the image.
const std::vector<const char*> kOne = {"..#.", ".##.", "..#.", ".###"};
const std::vector<const char*> kTwo = {".##.", "...#", "..#.", "####"};

TEST_F(NotifyIconTest, IconsAreAddedInOrderChangedInPlaceAndDeletedEachLogged) {
    // 7 is added before 3 so that the order of adding can be told from the order of ids, which
    // would give 3, 7.
    NOTIFYICONDATA first = Record(7, kOne);
    NOTIFYICONDATA second = Record(3, kOne);
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &first));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));
    EXPECT_EQ(Ids(), std::vector<UINT>({7, 3}));

    NOTIFYICONDATA changed = Record(7, kTwo);
    // The shell keeps its own copy: the icon may go right after the call.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &changed));
    // The handle is the last one Record stored, so pop_back takes out exactly this one and
    // TearDown does not destroy it a second time.
    DestroyIcon(changed.hIcon);
    icons_.pop_back();
    EXPECT_EQ(Ids(), std::vector<UINT>({7, 3}));
    // The source icon is already gone here, so matching rows must come from the copy in the entry.
    EXPECT_EQ(NotificationArea::Rows(NotificationArea::Instance().Entries()[0].image),
              std::vector<std::string>(kTwo.begin(), kTwo.end()));

    // The id picks the entry to delete: first still carries the kOne icon, although the entry has
    // shown kTwo since the modify.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &first));
    EXPECT_EQ(Ids(), std::vector<UINT>({3}));

    const std::vector<nlohmann::json> expected = {
        {{"action", "add"}, {"id", 7}, {"rows", kOne}},
        {{"action", "add"}, {"id", 3}, {"rows", kOne}},
        {{"action", "modify"}, {"id", 7}, {"rows", kTwo}},
        {{"action", "delete"}, {"id", 7}},
    };
    std::vector<nlohmann::json> logged;
    // Each event is copied so that its time and event name can be dropped; what is left is
    // compared field by field with the expected list.
    for (auto e : TrayEvents()) {
        e.erase("t");
        e.erase("ev");
        logged.push_back(e);
    }
    EXPECT_EQ(logged, expected);
}

TEST_F(NotifyIconTest, ARequestThatCannotTakeFailsChangesNothingAndIsNotLogged) {
    NOTIFYICONDATA added = Record(1, kOne);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &added));
    // One way to spoil a request: change edits a record that starts with id 1 and the kTwo
    // picture.
    struct Case {
        const char* name;
        DWORD message;
        std::function<void(NOTIFYICONDATA&)> change;
    };
    // Most cases move to id 2, so that an add is refused for the fault under test and not because
    // id 1 is taken. The first case leaves the record alone and fails for just that reason.
    const Case cases[] = {
        {"the same id again", NIM_ADD, [](NOTIFYICONDATA&) {}},
        {"no icon to show", NIM_ADD, [](NOTIFYICONDATA& n) { n.uID = 2, n.uFlags = 0; }},
        {"no such icon", NIM_ADD, [](NOTIFYICONDATA& n) { n.uID = 2, n.hIcon = HICON(nullptr); }},
        {"a modify of an id never added", NIM_MODIFY, [](NOTIFYICONDATA& n) { n.uID = 2; }},
        {"a delete of an id never added", NIM_DELETE, [](NOTIFYICONDATA& n) { n.uID = 2; }},
        {"a record of another size", NIM_ADD, [](NOTIFYICONDATA& n) { n.uID = 2, n.cbSize = 88; }},
        {"an owner that is no window", NIM_ADD,
         [](NOTIFYICONDATA& n) { n.uID = 2, n.hWnd = HWND(nullptr); }},
        {"an unknown request", 9, [](NOTIFYICONDATA& n) { n.uID = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture differs from the one on show, so a request that wrongly took effect on id 1
        // would change the rows checked below.
        NOTIFYICONDATA nid = Record(1, kTwo);
        c.change(nid);
        EXPECT_FALSE(Shell_NotifyIcon(c.message, &nid));
        EXPECT_EQ(Ids(), std::vector<UINT>({1}));
        EXPECT_EQ(NotificationArea::Rows(NotificationArea::Instance().Entries()[0].image),
                  std::vector<std::string>(kOne.begin(), kOne.end()));
    }
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
    // The one event is the add before the loop; none of the refused requests left a trace.
    EXPECT_EQ(TrayEvents().size(), 1u);
    // A modify without NIF_ICON changes nothing the phone shows, and succeeds.
    NOTIFYICONDATA tipOnly = Record(1, kTwo);
    // The record still holds the kTwo icon, but without NIF_ICON in the flags that handle is not
    // to be used, and no event is logged.
    tipOnly.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &tipOnly));
    EXPECT_EQ(TrayEvents().size(), 1u);
}

}  // namespace
}  // namespace shell_test
