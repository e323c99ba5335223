// The cellular extensions: the radio's equipment state, registration, the general
// information, and the messages that tell the line applications about them.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/telephony/line_application.h"
#include "telephony_test_support.h"
#include "windows.h"

namespace {

using platform::LineMessage;
using telephony_test::EventRecorder;
using telephony_test::Line;
using telephony_test::TelephonyTest;

// What a callback received, and on which thread.
std::mutex g_lock;
std::vector<LineMessage> g_received;
// Runs parallel to g_received, one thread id for each message. Both are guarded by g_lock.
std::vector<DWORD> g_threads;

// The default callback of the fixture. It has no context of its own, so it stores into the
// globals, and the instance value given to lineOpen tells the messages of several lines apart.
void Record(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR p2,
            DWORD_PTR p3) {
    std::lock_guard guard(g_lock);
    g_received.push_back({device, message, instance, p1, p2, p3});
    g_threads.push_back(GetCurrentThreadId());
}

// Keeps the applications made by Open() in apps_, so that each is shut down by ShutdownAll or at
// the latest by TearDown. Tests that call lineInitialize themselves also end their applications
// themselves.
class CellularTest : public TelephonyTest {
protected:
    void SetUp() override {
        TelephonyTest::SetUp();
        std::lock_guard guard(g_lock);
        // The globals outlive a test, so messages of the one before would otherwise be counted
        // here.
        g_received.clear();
        g_threads.clear();
    }
    void TearDown() override {
        // Ended before the base class is torn down, so that no callback is left to run after it.
        for (HLINEAPP app : apps_) lineShutdown(app);
        TelephonyTest::TearDown();
    }
    // An open line of a new application as the flight-mode switch opens it.
    HLINE Open(DWORD_PTR instance = 0, LINECALLBACK callback = nullptr) {
        HLINEAPP app = nullptr;
        DWORD devices = 0;
        EXPECT_EQ(lineInitialize(&app, nullptr, callback != nullptr ? callback : Record, nullptr,
                                 &devices),
                  0);
        // Noted before the line is opened, so the application is ended even if lineOpen fails.
        apps_.push_back(app);
        HLINE line = nullptr;
        // The instance comes back in every message for this line; the tests choose different
        // values to tell who received what.
        EXPECT_EQ(lineOpen(app, 0, &line, 0x00020000, 0, instance, 6, 4, nullptr), 0);
        return line;
    }
    void UseLine(const platform::LineDeviceModel& line) {
        platform::DeviceModel model;
        // Replaces the whole list, so this line becomes device 0, the one Open() asks for.
        model.lines = {line};
        UseModel(model);
    }
    // Ends every application; their callbacks have had all their messages then.
    void ShutdownAll() {
        for (HLINEAPP app : apps_) EXPECT_EQ(lineShutdown(app), 0);
        // Emptied so that TearDown does not shut the same handles down a second time.
        apps_.clear();
    }

    std::vector<HLINEAPP> apps_;
};

// Builds the message expected when the state or registration of a line changes: the device field
// holds the line's handle cut to 32 bits, the first parameter what changed and the second its new
// value. The handle goes through uintptr_t because a pointer cannot be cast straight to a narrower
// integer.
LineMessage Change(HLINE line, DWORD_PTR instance, DWORD what, DWORD value) {
    return {static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(line)),
            LINE_DEVSPECIFIC,
            instance,
            what,
            value,
            0};
}

// Builds the message expected as the answer to a request. It belongs to no device, hence the 0,
// and is matched by the request number that the call returned. The outcome is cast to DWORD first
// so that a negative error is widened with zeros: -1 becomes 0xFFFFFFFF, not a 64-bit value full
// of ones.
LineMessage Reply(DWORD_PTR instance, LONG request, LONG outcome) {
    return {0,
            LINE_REPLY,
            instance,
            static_cast<DWORD_PTR>(request),
            static_cast<DWORD_PTR>(static_cast<DWORD>(outcome)),
            0};
}

DWORD State(HLINE line) {
    DWORD state = 0;
    DWORD support = 0;
    EXPECT_EQ(lineGetEquipmentState(line, &state, &support), 0);
    return state;
}

TEST_F(CellularTest, TheEquipmentStateStartsAsTheModelSaysAndIsSharedByEveryLine) {
    platform::LineDeviceModel model = Line(u"Cellular Line");
    model.equipmentState = 4;
    model.radioSupport = 3;
    UseLine(model);
    HLINE first = Open();
    DWORD state = 0;
    DWORD support = 0;
    ASSERT_EQ(lineGetEquipmentState(first, &state, &support), 0);
    EXPECT_EQ(state, 4u);
    EXPECT_EQ(support, 3u);
    // The pointer for the state is required even if only the radio support is wanted.
    EXPECT_EQ(lineGetEquipmentState(first, nullptr, &support), LINEERR_INVALPOINTER);

    // A positive result is a request number, not yet the outcome. The new state can nevertheless
    // be read at once, here through a line of another application.
    EXPECT_GT(lineSetEquipmentState(first, LINEEQUIPSTATE_FULL), 0);
    HLINE second = Open();
    EXPECT_EQ(State(second), 5u);
    EXPECT_EQ(lineClose(first), 0);
    // Closing ends the handle alone; the application behind it is still running and is shut down
    // by TearDown.
    EXPECT_EQ(lineGetEquipmentState(first, &state, &support), LINEERR_INVALLINEHANDLE);
}

TEST_F(CellularTest, SettingTheStateAndRegisteringAreLoggedAsAsked) {
    EventRecorder events;
    HLINE line = Open();
    const LONG off = lineSetEquipmentState(line, LINEEQUIPSTATE_MINIMUM);
    const LONG on = lineSetEquipmentState(line, LINEEQUIPSTATE_FULL);
    const LONG again = lineRegister(line, LINEREGMODE_AUTOMATIC, nullptr, 0);
    EXPECT_GT(off, 0);
    // Request numbers rise from call to call, for switching and registering alike, so a reply can
    // be matched to exactly one of them.
    EXPECT_GT(on, off);
    EXPECT_GT(again, on);
    // 0 and 6 lie just outside the accepted states, of which 1 and 5 are used above.
    EXPECT_EQ(lineSetEquipmentState(line, 0), LINEERR_INVALPARAM);
    EXPECT_EQ(lineSetEquipmentState(line, 6), LINEERR_INVALPARAM);
    EXPECT_EQ(lineRegister(line, 4, nullptr, 0), LINEERR_INVALPARAM);
    // The mode itself is accepted here; it is the missing operator that a manual registration
    // cannot do without.
    EXPECT_EQ(lineRegister(line, LINEREGMODE_MANUAL, nullptr, 0), LINEERR_INVALPOINTER);
    // Calls refused for their arguments write no event, so the log holds the two switches and the
    // one registration.
    EXPECT_EQ(events.Lines("radio"),
              (std::vector<std::string>{R"({"state":1})", R"({"state":5})"}));
    EXPECT_EQ(events.Lines("register"), (std::vector<std::string>{R"({"mode":1})"}));
}

TEST_F(CellularTest, RegistrationFollowsTheRadioAndTheSim) {
    struct Case {
        DWORD state;
        bool sim;
        DWORD before;  // the status at power-on
        DWORD after;   // after an automatic registration
        DWORD outcome;
    };
    // Held as a DWORD to fit the table beside the 0; it is turned back into a LONG where the reply
    // is built.
    const DWORD failed = static_cast<DWORD>(LINEERR_OPERATIONFAILED);
    // Registration needs both the state 5 and a SIM. Taking away either one leaves the phone
    // unregistered, and asking for a registration then fails without changing the status.
    const Case cases[] = {
        {5, true, LINEREGSTATUS_HOME, LINEREGSTATUS_HOME, 0},
        {4, true, LINEREGSTATUS_UNREGISTERED, LINEREGSTATUS_UNREGISTERED, failed},
        {1, true, LINEREGSTATUS_UNREGISTERED, LINEREGSTATUS_UNREGISTERED, failed},
        {5, false, LINEREGSTATUS_UNREGISTERED, LINEREGSTATUS_UNREGISTERED, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.sim);
        platform::LineDeviceModel model = Line(u"Cellular Line");
        model.equipmentState = c.state;
        model.sim = c.sim;
        UseLine(model);
        {
            std::lock_guard guard(g_lock);
            // SetUp clears the list once for the whole test, but front() below must be the first
            // message of this case.
            g_received.clear();
        }
        HLINE line = Open(5);
        DWORD status = 0;
        ASSERT_EQ(lineGetRegisterStatus(line, &status), 0);
        EXPECT_EQ(status, c.before);
        const LONG request = lineRegister(line, LINEREGMODE_AUTOMATIC, nullptr, 0);
        ASSERT_GT(request, 0);
        // Read straight after the request, without waiting for the reply: the status is already
        // the new one.
        ASSERT_EQ(lineGetRegisterStatus(line, &status), 0);
        EXPECT_EQ(status, c.after);
        // Must come before the lock is taken. It lets the callbacks finish, and Record needs
        // g_lock for each message, so holding the lock here would block both sides.
        ShutdownAll();
        std::lock_guard guard(g_lock);
        ASSERT_FALSE(g_received.empty());
        // Only the first message is compared, since the reply comes before any change it
        // announces.
        EXPECT_EQ(g_received.front(), Reply(5, request, static_cast<LONG>(c.outcome)));
    }
}

TEST_F(CellularTest, CallbacksGetTheRepliesAndTheChangesOnTheLineApisThread) {
    // Two applications on the same device: 11 only watches, while 22 makes all the requests.
    HLINE watching = Open(11);
    HLINE switching = Open(22);
    const LONG request = lineSetEquipmentState(switching, LINEEQUIPSTATE_MINIMUM);
    const LONG registration = lineRegister(switching, LINEREGMODE_AUTOMATIC, nullptr, 0);
    const LONG on = lineSetEquipmentState(switching, LINEEQUIPSTATE_FULL);
    const LONG again = lineRegister(switching, LINEREGMODE_AUTOMATIC, nullptr, 0);
    // Nothing waits for the messages; the callbacks run once the caller lets them.
    ShutdownAll();
    std::lock_guard guard(g_lock);
    std::vector<LineMessage> toWatching, toSwitching;
    // Split by receiver, because the order is fixed within one application while the way the two
    // interleave is not checked.
    for (const LineMessage& m : g_received)
        (m.instance == 11 ? toWatching : toSwitching).push_back(m);
    // The watching application gets no replies, just the changes: off, on, registered. The failed
    // registration in between is unknown to it, since nothing changed.
    EXPECT_EQ(toWatching, (std::vector<LineMessage>{
                              Change(watching, 11, LINE_EQUIPSTATECHANGE, 1),
                              Change(watching, 11, LINE_EQUIPSTATECHANGE, 5),
                              Change(watching, 11, LINE_REGSTATUSCHANGE, LINEREGSTATUS_HOME),
                          }));
    // Four requests give four replies, and each reply comes before the change it caused. Switching
    // on brings no registration message of its own; that one follows the second lineRegister.
    EXPECT_EQ(toSwitching, (std::vector<LineMessage>{
                               Reply(22, request, 0),
                               Change(switching, 22, LINE_EQUIPSTATECHANGE, 1),
                               // With the radio off the registration fails.
                               Reply(22, registration, LINEERR_OPERATIONFAILED),
                               Reply(22, on, 0),
                               Change(switching, 22, LINE_EQUIPSTATECHANGE, 5),
                               Reply(22, again, 0),
                               Change(switching, 22, LINE_REGSTATUSCHANGE, LINEREGSTATUS_HOME),
                           }));
    // The requests were made on this thread, so a different id shows that the callbacks do not run
    // inside the calls.
    for (DWORD thread : g_threads) EXPECT_NE(thread, GetCurrentThreadId());
}

TEST_F(CellularTest, ACallbackMayEndItsOwnApplication) {
    // Static because the callback is a lambda without captures and its instance parameter is not
    // used here.
    static HLINEAPP s_app;
    static LONG s_result;
    s_app = nullptr;
    // -1 means that the callback has not run yet. It also keeps a second message from shutting the
    // application down again.
    s_result = -1;
    HLINEAPP app = nullptr;
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(
                  &app, nullptr,
                  [](DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
                      if (s_result == -1) s_result = lineShutdown(s_app);
                  },
                  nullptr, &devices),
              0);
    // Set before the request below, which is what makes the callback run and read it.
    s_app = app;
    HLINE line = nullptr;
    ASSERT_EQ(lineOpen(app, 0, &line, 0x00020000, 0, 0, 6, 4, nullptr), 0);
    ASSERT_GT(lineSetEquipmentState(line, 1), 0);
    // Let the callback run: it ends the application from its own thread.
    Sleep(10);
    // 0 shows both that the callback ran and that the shutdown from within it succeeded; the
    // handle is then invalid for everyone else.
    EXPECT_EQ(s_result, 0);
    EXPECT_EQ(lineShutdown(app), LINEERR_INVALAPPHANDLE);
    Sleep(10);  // its thread ends after the callback
}

TEST_F(CellularTest, AnApplicationWithAnEventFetchesItsMessages) {
    HLINEAPP app = nullptr;
    DWORD devices = 0;
    DWORD version = 0x00020000;
    LINEINITIALIZEEXPARAMS params;
    params.dwTotalSize = 24;
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    // No callback is given, since messages are fetched instead. The call fills in params.hEvent,
    // the event that tells when there are any.
    ASSERT_EQ(lineInitializeEx(&app, nullptr, nullptr, u"ImeiApp", &devices, &version, &params), 0);
    HLINE line = nullptr;
    ASSERT_EQ(lineOpen(app, 0, &line, version, 0, 9, 4, 0x14, nullptr), 0);
    const LONG request = lineSetEquipmentState(line, LINEEQUIPSTATE_MINIMUM);
    // With a timeout of 0 this only looks: the reply is already queued when lineSetEquipmentState
    // returns.
    EXPECT_EQ(WaitForSingleObject(params.hEvent, 0), WAIT_OBJECT_0);
    LINEMESSAGE message;
    ASSERT_EQ(lineGetMessage(app, &message, 0), 0);
    EXPECT_EQ(message.dwMessageID, LINE_REPLY);
    EXPECT_EQ(message.dwParam1, static_cast<DWORD_PTR>(request));
    EXPECT_EQ(message.dwCallbackInstance, 9u);
    ASSERT_EQ(lineGetMessage(app, &message, 0), 0);
    EXPECT_EQ(message.dwMessageID, LINE_DEVSPECIFIC);
    EXPECT_EQ(message.dwParam1, LINE_EQUIPSTATECHANGE);
    // Fetching the second and last message turned the event off again; nobody has to reset it.
    EXPECT_EQ(WaitForSingleObject(params.hEvent, 0), WAIT_TIMEOUT);
    // An empty queue waits as long as asked, on the phone's clock.
    const DWORD before = GetTickCount();
    EXPECT_EQ(lineGetMessage(app, &message, 250), LINEERR_OPERATIONFAILED);
    // Exactly 250 is expected, not at least 250, because time passes on the phone's clock and not
    // on the machine's.
    EXPECT_EQ(GetTickCount() - before, 250u);
    EXPECT_EQ(lineGetMessage(app, nullptr, 0), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineShutdown(app), 0);
    EXPECT_EQ(lineGetMessage(app, &message, 0), LINEERR_INVALAPPHANDLE);
}

TEST_F(CellularTest, AMessageIsFetchedAsSoonAsItComes) {
    HLINEAPP app = nullptr;
    DWORD devices = 0;
    DWORD version = 0x00020000;
    LINEINITIALIZEEXPARAMS params;
    params.dwTotalSize = 24;
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    ASSERT_EQ(lineInitializeEx(&app, nullptr, nullptr, nullptr, &devices, &version, &params), 0);
    HLINE line = nullptr;
    ASSERT_EQ(lineOpen(app, 0, &line, version, 0, 0, 4, 0x14, nullptr), 0);
    // Static so that the thread function, a lambda without captures, can reach the line.
    static HLINE s_line = nullptr;
    s_line = line;
    HANDLE worker = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(40);
            // The reply to this request is the message that the test's own thread is waiting for.
            lineSetEquipmentState(s_line, LINEEQUIPSTATE_NOTXRX);
            return 0;
        },
        nullptr, 0, nullptr);
    const DWORD before = GetTickCount();
    LINEMESSAGE message;
    EXPECT_EQ(lineGetMessage(app, &message, 1000), 0);
    // The wait of up to 1000 ends at 40, the moment the worker makes its request, so the queue
    // wakes its reader instead of letting the timeout run out.
    EXPECT_EQ(GetTickCount() - before, 40u);
    // The worker uses the line, so it has to finish before the application is shut down.
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    EXPECT_EQ(lineShutdown(app), 0);
}

// The identity as the system information reads it: the fixed record, then the whole.
struct Identity {
    // If this is not 0, the texts and sizes below keep their empty defaults.
    LONG result = 0;
    std::u16string manufacturer, model, revision, serial, subscriber;
    // In bytes and as the record states them, with the closing zero character included.
    DWORD serialSize = 0, subscriberSize = 0;
};

// Offset and size are in bytes, counted from the start of the record, and the size includes a
// 2-byte closing zero. A size of 32 gives 32 / 2 - 1 = 15 characters and copies 30 bytes. A size
// of 0 means no text and must be handled first, since 0 / 2 - 1 would wrap to a huge length.
std::u16string TextOf(const std::vector<DWORD>& record, DWORD offset, DWORD size) {
    if (size == 0) return {};
    std::u16string text(size / 2 - 1, u'\0');
    std::memcpy(text.data(), reinterpret_cast<const BYTE*>(record.data()) + offset, size - 2);
    return text;
}

Identity ReadIdentity(HLINE line) {
    Identity identity;
    LINEGENERALINFO fixed;
    // Room for the fixed part alone. The call still succeeds, leaves the texts out (hence the
    // serial size of 0) and says in dwNeededSize how much the whole takes.
    fixed.dwTotalSize = 52;
    identity.result = lineGetGeneralInfo(line, &fixed);
    if (identity.result != 0) return identity;
    EXPECT_EQ(fixed.dwUsedSize, 52u);
    EXPECT_EQ(fixed.dwSerialNumberSize, 0u);
    // DWORDs rather than bytes keep the record aligned for its fields. The division rounds up, so
    // that 53 to 56 bytes all give 14 elements.
    std::vector<DWORD> whole((fixed.dwNeededSize + 3) / 4);
    auto* info = reinterpret_cast<LINEGENERALINFO*>(whole.data());
    // The exact size is passed, not the rounded one, so the used size can be compared with it.
    info->dwTotalSize = fixed.dwNeededSize;
    identity.result = lineGetGeneralInfo(line, info);
    EXPECT_EQ(info->dwUsedSize, fixed.dwNeededSize);
    identity.manufacturer = TextOf(whole, info->dwManufacturerOffset, info->dwManufacturerSize);
    identity.model = TextOf(whole, info->dwModelOffset, info->dwModelSize);
    identity.revision = TextOf(whole, info->dwRevisionOffset, info->dwRevisionSize);
    identity.serial = TextOf(whole, info->dwSerialNumberOffset, info->dwSerialNumberSize);
    identity.subscriber =
        TextOf(whole, info->dwSubscriberNumberOffset, info->dwSubscriberNumberSize);
    identity.serialSize = info->dwSerialNumberSize;
    identity.subscriberSize = info->dwSubscriberNumberSize;
    return identity;
}

TEST_F(CellularTest, TheGeneralInformationCarriesTheNumbersAsTheRadioKeepsThem) {
    struct Case {
        std::u16string serial;
        std::u16string subscriber;
        bool sim;
        DWORD state;
        LONG result;
    };
    // A radio in state 2 or 4 still answers; only state 1 or a missing SIM makes the reading fail.
    // A number the radio does not have is no failure but an empty text.
    const Case cases[] = {
        {u"356789012345675", u"460001234567890", true, 5, 0},
        // The radio's own text, dashes and line ends as they come.
        {u"35-123456-789012-3", u"460001234567890", true, 5, 0},
        {u"356789012345675\r\nSVN 01", u"", true, 4, 0},
        {u"", u"460001234567890", true, 2, 0},
        {u"356789012345675", u"460001234567890", false, 5, LINEERR_OPERATIONFAILED},
        {u"356789012345675", u"460001234567890", true, 1, LINEERR_OPERATIONFAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serial.size() << " " << c.sim << " " << c.state);
        platform::LineDeviceModel model = Line(u"Cellular Line");
        model.serialNumber = c.serial;
        model.subscriberNumber = c.subscriber;
        model.sim = c.sim;
        model.equipmentState = c.state;
        UseLine(model);
        const Identity identity = ReadIdentity(Open());
        EXPECT_EQ(identity.result, c.result);
        // After a refusal there is nothing to compare. The application stays in apps_ and is ended
        // by TearDown.
        if (c.result != 0) continue;
        EXPECT_EQ(identity.serial, c.serial);
        EXPECT_EQ(identity.subscriber, c.subscriber);
        // A number of 15 digits takes (15 + 1) * 2 = 32 bytes, while an empty one takes 0 and not
        // the 2 of a lone closing zero.
        EXPECT_EQ(identity.serialSize, c.serial.empty() ? 0 : (c.serial.size() + 1) * 2);
        EXPECT_EQ(identity.subscriberSize,
                  c.subscriber.empty() ? 0 : (c.subscriber.size() + 1) * 2);
        EXPECT_EQ(identity.manufacturer, model.manufacturer);
        EXPECT_EQ(identity.model, model.model);
        EXPECT_EQ(identity.revision, model.revision);
        ShutdownAll();
    }
}

TEST_F(CellularTest, TheGeneralInformationChecksItsRecord) {
    HLINE line = Open();
    LINEGENERALINFO info;
    // One DWORD short of the 52 bytes of the fixed part.
    info.dwTotalSize = 48;
    EXPECT_EQ(lineGetGeneralInfo(line, &info), LINEERR_STRUCTTOOSMALL);
    EXPECT_EQ(lineGetGeneralInfo(line, nullptr), LINEERR_INVALPOINTER);
    info.dwTotalSize = 52;
    // The record is valid by now, so only the handle can be the reason for this refusal.
    EXPECT_EQ(lineGetGeneralInfo(nullptr, &info), LINEERR_INVALLINEHANDLE);
    // Switching the radio off makes it silent until it is back on.
    EXPECT_GT(lineSetEquipmentState(line, 1), 0);
    // The same line and record work again after the switch back to 5, so the line need not be
    // opened anew.
    EXPECT_EQ(lineGetGeneralInfo(line, &info), LINEERR_OPERATIONFAILED);
    EXPECT_GT(lineSetEquipmentState(line, 5), 0);
    EXPECT_EQ(lineGetGeneralInfo(line, &info), 0);
}

}  // namespace
