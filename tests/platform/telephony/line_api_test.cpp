// The line API's basic set: applications, version negotiation, lines and their
// capabilities, over line devices the model describes.
#include <cstring>
#include <string>
#include <vector>

#include "telephony_test_support.h"
#include "windows.h"

namespace {

using telephony_test::Line;
using telephony_test::TelephonyTest;

// Start needs a real function to pass, because lineInitialize answers a null callback with
// LINEERR_INVALPOINTER. The tests here look at return codes and records, so the messages
// themselves are dropped.
void IgnoreMessage(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// Fixture for the line tests. A test that needs particular devices calls UseLines before Start;
// one that doesn't runs on the default model set by the base class's SetUp, which has one line
// device at index 0. The tests end their applications with lineShutdown themselves.
class LineApiTest : public TelephonyTest {
protected:
    // A line application of the program's kind; 0 devices reported as such.
    HLINEAPP Start(DWORD* devices = nullptr) {
        // Stays null if initialization fails. The check below is an EXPECT, since an ASSERT can't
        // be used in a function that returns a value, so the test goes on with whatever handle
        // came back.
        HLINEAPP app = nullptr;
        DWORD count = 0;
        EXPECT_EQ(lineInitialize(&app, nullptr, IgnoreMessage, nullptr, &count), 0);
        if (devices != nullptr) *devices = count;
        return app;
    }
    // Starts from a default model and replaces its lines, so the rest of the phone is the same
    // from test to test. UseModel resets the line service, so call this before Start and not while
    // an application is still in use. The position in the vector becomes the device index.
    void UseLines(std::vector<platform::LineDeviceModel> lines) {
        platform::DeviceModel model;
        model.lines = std::move(lines);
        UseModel(model);
    }
};

// The text at a variable record's offset.
std::u16string TextAt(const void* record, DWORD offset, DWORD size) {
    // An absent string has size 0, and its offset is then not looked at.
    if (size == 0) return {};
    // Sizes in these records are in bytes, two per UTF-16 unit: "Cellular Line" with its
    // terminator is 14 units, so 28 bytes.
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), static_cast<const BYTE*>(record) + offset, size);
    // The stored size counts the terminating null. One is dropped so that the result compares
    // equal to a plain name.
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
}

// Runs one negotiation per row against a device with the row's own version range. The agreed
// version has to lie in the device's range, in the application's range and among the versions the
// line API knows, and the highest such version wins.
TEST_F(LineApiTest, NegotiationAgreesOnTheHighestVersionBothKnow) {
    struct Case {
        DWORD deviceLow, deviceHigh, appLow, appHigh;
        LONG result;
        DWORD version;
    };
    // Versions hold the major number in the high word and the minor in the low word, so 0x00010004
    // is 1.4. In the third row the device ends at 1.4 and the application at 2.0, which gives 1.4.
    // The sixth row's ranges overlap above 1.4, but no known version lies there, so it fails. The
    // last row's application range is upside down and is refused too.
    const Case cases[] = {
        // The flight-mode switch offers 1.0 to 2.0; the identity reading 2.0 only.
        {0x00010004, 0x00020000, 0x00010000, 0x00020000, 0, 0x00020000},
        {0x00010004, 0x00020000, 0x00020000, 0x00020000, 0, 0x00020000},
        {0x00010003, 0x00010004, 0x00010000, 0x00020000, 0, 0x00010004},
        {0x00010004, 0x00010004, 0x00020000, 0x00020000, LINEERR_INCOMPATIBLEAPIVERSION, 0},
        // A device of a later line API than the phone's.
        {0x00030000, 0x00030001, 0x00010000, 0x00020000, LINEERR_INCOMPATIBLEAPIVERSION, 0},
        // Only the versions the line API knows are agreed on.
        {0x00010004, 0x00020000, 0x00010005, 0x0001FFFF, LINEERR_INCOMPATIBLEAPIVERSION, 0},
        {0x00010004, 0x00020000, 0x00020000, 0x00010000, LINEERR_INCOMPATIBLEAPIVERSION, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.deviceLow << "-" << c.deviceHigh << " "
                                        << c.appLow << "-" << c.appHigh);
        // The model is replaced before the application starts, as the change resets the line
        // service. Device 0 is then the one this row describes.
        UseLines({Line(u"Cellular Line", c.deviceLow, c.deviceHigh)});
        HLINEAPP app = Start();
        // A marker value: a refused negotiation must leave the caller's version as it was, which
        // the check below tells apart from a version of 0.
        DWORD version = 0xDEAD;
        LINEEXTENSIONID ext;
        // Not zero beforehand, so that the check after a success proves the call cleared the
        // extension ID.
        ext.dwExtensionID0 = 7;
        EXPECT_EQ(lineNegotiateAPIVersion(app, 0, c.appLow, c.appHigh, &version, &ext), c.result);
        EXPECT_EQ(version, c.result == 0 ? c.version : 0xDEADu);
        if (c.result == 0) {
            EXPECT_EQ(ext.dwExtensionID0, 0u);
        }
        EXPECT_EQ(lineShutdown(app), 0);
    }
}

// Covers an empty device list, a list with an incompatible device, and a handle used after its
// application has ended.
TEST_F(LineApiTest, DevicesAreCountedAndAddressedByIndex) {
    UseLines({});
    // A value no count here has, so that a 0 afterwards was really written by lineInitialize.
    DWORD devices = 99;
    HLINEAPP app = Start(&devices);
    EXPECT_EQ(devices, 0u);
    DWORD version = 0;
    LINEEXTENSIONID ext;
    EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x00010000, 0x00020000, &version, &ext),
              LINEERR_BADDEVICEID);
    EXPECT_EQ(lineShutdown(app), 0);

    // Device 0 speaks only 3.0, which no application here can agree on. It still counts and keeps
    // its index, so the usable line is device 1 and index 2 is the first one out of range.
    UseLines({Line(u"Modem", 0x00030000, 0x00030000), Line(u"Cellular Line")});
    app = Start(&devices);
    EXPECT_EQ(devices, 2u);
    EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x00010000, 0x00020000, &version, &ext),
              LINEERR_INCOMPATIBLEAPIVERSION);
    EXPECT_EQ(lineNegotiateAPIVersion(app, 1, 0x00010000, 0x00020000, &version, &ext), 0);
    EXPECT_EQ(lineNegotiateAPIVersion(app, 2, 0x00010000, 0x00020000, &version, &ext),
              LINEERR_BADDEVICEID);
    EXPECT_EQ(lineShutdown(app), 0);
    // Device 1 was accepted with this handle a moment ago, so the error now comes from the ended
    // application. A second shutdown reports the same error.
    EXPECT_EQ(lineNegotiateAPIVersion(app, 1, 0x00010000, 0x00020000, &version, &ext),
              LINEERR_INVALAPPHANDLE);
    EXPECT_EQ(lineShutdown(app), LINEERR_INVALAPPHANDLE);
}

// Checks the required pointers of lineInitialize first, then the version, record size and options
// of lineInitializeEx.
TEST_F(LineApiTest, StartingChecksItsArguments) {
    HLINEAPP app = nullptr;
    DWORD devices = 0;
    EXPECT_EQ(lineInitialize(&app, nullptr, nullptr, nullptr, &devices), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineInitialize(nullptr, nullptr, IgnoreMessage, nullptr, &devices),
              LINEERR_INVALPOINTER);
    EXPECT_EQ(lineInitialize(&app, nullptr, IgnoreMessage, nullptr, nullptr), LINEERR_INVALPOINTER);

    struct Case {
        DWORD version;
        DWORD totalSize;
        DWORD options;
        LONG result;
    };
    // The record must hold at least 24 bytes: 16 is refused. A caller asking for 3.1 is accepted
    // and answered with 2.0, while one asking for 1.4 is turned away. The call below passes no
    // callback, which is fine for the event option but fails the hidden-window one.
    const Case cases[] = {
        {0x00020000, 24, LINEINITIALIZEEXOPTION_USEEVENT, 0},
        {0x00030001, sizeof(LINEINITIALIZEEXPARAMS), LINEINITIALIZEEXOPTION_USEEVENT, 0},
        {0x00010004, 24, LINEINITIALIZEEXOPTION_USEEVENT, LINEERR_INCOMPATIBLEAPIVERSION},
        {0x00020000, 16, LINEINITIALIZEEXOPTION_USEEVENT, LINEERR_STRUCTTOOSMALL},
        {0x00020000, 24, LINEINITIALIZEEXOPTION_USECOMPLETIONPORT, LINEERR_INVALPARAM},
        // The hidden-window way delivers to the callback, which it needs.
        {0x00020000, 24, LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, LINEERR_INVALPOINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.version << " " << c.totalSize << " " << c.options);
        // The version is both input and output, so the call works on a copy of the constant row.
        DWORD version = c.version;
        LINEINITIALIZEEXPARAMS params;
        params.dwTotalSize = c.totalSize;
        params.dwOptions = c.options;
        // Cleared for each row. Otherwise a refused row would still hold the handle of an earlier
        // success, and the null check below would mean nothing.
        app = nullptr;
        devices = 0;
        EXPECT_EQ(lineInitializeEx(&app, nullptr, nullptr, u"ImeiApp", &devices, &version, &params),
                  c.result);
        if (c.result != 0) {
            EXPECT_EQ(app, nullptr);
            continue;
        }
        // The line API answers with the highest version it knows.
        EXPECT_EQ(version, 0x00020000u);
        EXPECT_EQ(devices, 1u);
        EXPECT_EQ(params.dwNeededSize, 24u);
        EXPECT_NE(params.hEvent, nullptr);
        // A timeout of 0 asks for the state without waiting: the event exists but isn't signalled,
        // as no message is pending yet.
        EXPECT_EQ(WaitForSingleObject(params.hEvent, 0), WAIT_TIMEOUT);
        EXPECT_EQ(lineShutdown(app), 0);
    }
}

// Opens two devices that differ in one point, that device 1 refuses to open, and goes through the
// arguments lineOpen checks.
TEST_F(LineApiTest, OpeningTakesAVersionOfTheDeviceAndSensiblePrivileges) {
    platform::LineDeviceModel refusing = Line(u"Cellular Line");
    refusing.opens = false;
    UseLines({Line(u"Cellular Line"), refusing});
    HLINEAPP app = Start();
    struct Case {
        DWORD device, version, ext, privileges, media;
        LONG result;
    };
    // The version must lie in the device's range, here 1.4 to 2.0, so 1.0 fails. Privileges may
    // not be 0, and NONE can't be combined with another. OWNER needs a valid media mode, while
    // NONE opens with media mode 0. The last two rows tell a device that exists but refuses from
    // an index past the end.
    const Case cases[] = {
        // The flight-mode switch and the identity reading.
        {0, 0x00020000, 0, LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER,
         LINEMEDIAMODE_INTERACTIVEVOICE, 0},
        {0, 0x00020000, 0, LINECALLPRIVILEGE_OWNER,
         LINEMEDIAMODE_DATAMODEM | LINEMEDIAMODE_INTERACTIVEVOICE, 0},
        {0, 0x00010004, 0x00020000, LINECALLPRIVILEGE_NONE, 0, 0},
        {0, 0x00010000, 0, LINECALLPRIVILEGE_MONITOR, 0, LINEERR_INCOMPATIBLEAPIVERSION},
        {0, 0x00020000, 0x00030000, LINECALLPRIVILEGE_MONITOR, 0, LINEERR_INCOMPATIBLEEXTVERSION},
        {0, 0x00020000, 0, 0, 0, LINEERR_INVALPRIVSELECT},
        {0, 0x00020000, 0, LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_OWNER,
         LINEMEDIAMODE_INTERACTIVEVOICE, LINEERR_INVALPRIVSELECT},
        {0, 0x00020000, 0, LINECALLPRIVILEGE_OWNER, 0, LINEERR_INVALMEDIAMODE},
        {0, 0x00020000, 0, LINECALLPRIVILEGE_OWNER, 0x100, LINEERR_INVALMEDIAMODE},
        {1, 0x00020000, 0, 6, 4, LINEERR_RESOURCEUNAVAIL},
        {2, 0x00020000, 0, 6, 4, LINEERR_BADDEVICEID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << std::hex << c.version << " " << c.ext
                                        << " " << c.privileges << " " << c.media);
        HLINE line = nullptr;
        EXPECT_EQ(
            lineOpen(app, c.device, &line, c.version, c.ext, 0, c.privileges, c.media, nullptr),
            c.result);
        // A handle is given exactly when the open succeeds.
        EXPECT_EQ(line == nullptr, c.result != 0);
        if (line != nullptr) {
            EXPECT_EQ(lineClose(line), 0);
            // The first close ends the handle, so closing it again must fail instead of reaching
            // some other line.
            EXPECT_EQ(lineClose(line), LINEERR_INVALLINEHANDLE);
        }
    }
    EXPECT_EQ(lineShutdown(app), 0);
}

// Two applications open the same device, and ending one must leave the other's line open.
TEST_F(LineApiTest, ShutdownClosesTheApplicationsLinesOnly) {
    HLINEAPP first = Start();
    HLINEAPP second = Start();
    HLINE a = nullptr;
    HLINE b = nullptr;
    ASSERT_EQ(lineOpen(first, 0, &a, 0x00020000, 0, 0, 6, 4, nullptr), 0);
    ASSERT_EQ(lineOpen(second, 0, &b, 0x00020000, 0, 0, 6, 4, nullptr), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(lineShutdown(first), 0);
    // Already closed by the shutdown of its application, though nobody called lineClose on it.
    EXPECT_EQ(lineClose(a), LINEERR_INVALLINEHANDLE);
    EXPECT_EQ(lineClose(b), 0);
    EXPECT_EQ(lineShutdown(second), 0);
}

// The first call passes the fixed record alone and learns the full size; the second passes a
// buffer of that size and gets the strings too.
TEST_F(LineApiTest, DeviceCapabilitiesComeInTwoSteps) {
    // Names that differ in case or not at all show that a device is told apart by its index, not
    // by its name.
    UseLines({Line(u"Cellular Line"), Line(u"cellular line"), Line(u"Cellular Line")});
    DWORD devices = 0;
    HLINEAPP app = Start(&devices);
    ASSERT_EQ(devices, 3u);
    const std::u16string names[] = {u"Cellular Line", u"cellular line", u"Cellular Line"};
    for (DWORD i = 0; i < devices; ++i) {
        LINEDEVCAPS fixed;
        fixed.dwTotalSize = sizeof fixed;
        ASSERT_EQ(lineGetDevCaps(app, i, 0x00020000, 0, &fixed), 0);
        EXPECT_EQ(fixed.dwTotalSize, 292u);
        // The strings don't fit, yet the call succeeds: the needed size goes beyond the 292 fixed
        // bytes, the used size stops there, and the name's size and offset are 0.
        EXPECT_GT(fixed.dwNeededSize, 292u);
        EXPECT_EQ(fixed.dwUsedSize, 292u);
        EXPECT_EQ(fixed.dwLineNameSize, 0u);
        EXPECT_EQ(fixed.dwLineNameOffset, 0u);
        EXPECT_EQ(fixed.dwPermanentLineID, i);

        // Held as DWORDs to align the record, with the byte count rounded up: 330 bytes would take
        // (330 + 3) / 4 = 83 DWORDs, or 332 bytes.
        std::vector<DWORD> whole((fixed.dwNeededSize + 3) / 4);
        auto* caps = reinterpret_cast<LINEDEVCAPS*>(whole.data());
        // The caller must state its size before the call. It's the exact needed size, not the
        // rounded one, so the used size can be compared with it.
        caps->dwTotalSize = fixed.dwNeededSize;
        ASSERT_EQ(lineGetDevCaps(app, i, 0x00020000, 0, caps), 0);
        EXPECT_EQ(caps->dwUsedSize, fixed.dwNeededSize);
        EXPECT_EQ(caps->dwStringFormat, STRINGFORMAT_UNICODE);
        EXPECT_GE(caps->dwLineNameOffset, 292u);
        EXPECT_EQ(TextAt(caps, caps->dwLineNameOffset, caps->dwLineNameSize), names[i]);
        EXPECT_EQ(caps->dwLineNameSize, (names[i].size() + 1) * 2);
        EXPECT_FALSE(TextAt(caps, caps->dwProviderInfoOffset, caps->dwProviderInfoSize).empty());
    }
    LINEDEVCAPS caps;
    // Less than the fixed part for version 2.0, so not even a shortened record is given.
    caps.dwTotalSize = 200;
    EXPECT_EQ(lineGetDevCaps(app, 0, 0x00020000, 0, &caps), LINEERR_STRUCTTOOSMALL);
    // Too small as well, yet the errors below name the version and the device, so both are checked
    // before the size.
    caps.dwTotalSize = 100;
    EXPECT_EQ(lineGetDevCaps(app, 0, 0x00030000, 0, &caps), LINEERR_INCOMPATIBLEAPIVERSION);
    EXPECT_EQ(lineGetDevCaps(app, 3, 0x00020000, 0, &caps), LINEERR_BADDEVICEID);
    EXPECT_EQ(lineGetDevCaps(app, 0, 0x00020000, 0, nullptr), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineShutdown(app), 0);
}

// Asks for the capabilities as a 1.4 caller with a 240-byte record, shorter than the 292 bytes of
// version 2.0, and checks where the writing stops.
TEST_F(LineApiTest, AnOlderCallerGetsTheRecordAsFarAsItsBufferGoes) {
    HLINEAPP app = Start();
    // A caller of version 1.4 knows the record up to its line features: 240 bytes.
    std::vector<BYTE> buffer(300, 0xAB);
    // The buffer is larger than the size stated below and filled with 0xAB, so a write past the
    // stated end shows up.
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(buffer.data());
    caps->dwTotalSize = 240;
    ASSERT_EQ(lineGetDevCaps(app, 0, 0x00010004, 0, caps), 0);
    EXPECT_EQ(caps->dwUsedSize, 240u);
    EXPECT_EQ(caps->dwNumAddresses, 1u);
    EXPECT_EQ(buffer[240], 0xAB) << "written past the caller's record";
    EXPECT_EQ(lineShutdown(app), 0);
}

TEST_F(LineApiTest, ExtensionVersionsAreNegotiatedForAVersionOfTheDevice) {
    HLINEAPP app = Start();
    DWORD ext = 0;
    EXPECT_EQ(lineNegotiateExtVersion(app, 0, 0x00020000, 0x00020000, 0x00020000, &ext), 0);
    EXPECT_EQ(ext, 0x00020000u);
    EXPECT_EQ(lineNegotiateExtVersion(app, 0, 0x00020000, 0x00010000, 0x00030000, &ext), 0);
    EXPECT_EQ(ext, 0x00020000u);
    EXPECT_EQ(lineNegotiateExtVersion(app, 0, 0x00020000, 0x00030000, 0x00030000, &ext),
              LINEERR_INCOMPATIBLEEXTVERSION);
    // The extension range would fit here; the refusal comes from API version 3.0, which is outside
    // the device's range.
    EXPECT_EQ(lineNegotiateExtVersion(app, 0, 0x00030000, 0x00020000, 0x00020000, &ext),
              LINEERR_INCOMPATIBLEAPIVERSION);
    EXPECT_EQ(lineNegotiateExtVersion(app, 0, 0x00020000, 0x00020000, 0x00020000, nullptr),
              LINEERR_INVALPOINTER);
    EXPECT_EQ(lineShutdown(app), 0);
}

}  // namespace
