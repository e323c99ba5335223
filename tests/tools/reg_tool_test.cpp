/*
 * Checks a registry command-line tool from the outside, by exit status, printed text and stored
 * bytes. Most tests run RegTool in-process through the fixture, with string streams in place of
 * the console, and the last one starts the built executable through a shell. Data goes in through
 * Seed, the tool itself or raw file and database writes, and is read back through Stored, ReadText
 * or a further command. The tests hold the tool to 0 for success, 1 for a refused command, a
 * missing item or a bad import file, and 2 for a device or database that cannot be used. Seed and
 * kExported describe the same tree, so a change to one needs the matching change to the other.
 */
#include "tools/reg/reg_tool.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "testing/temp_dir.h"
#include "winreg.h"

namespace {

using platform::RegistryBatch;
using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

// What one run left behind. The status starts at -1, which no test expects, so an Outcome that was
// never filled in cannot pass for a result.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Lays text out as little-endian UTF-16, low byte first, whatever the byte order of the host. With
// a terminator, u"x" becomes 78 00 00 00; without one it becomes 78 00. The choice matters because
// the tests compare stored data byte for byte.
std::vector<std::uint8_t> Utf16(std::u16string_view text, bool terminator) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    if (terminator) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Reads in binary mode so that line endings and zero bytes survive. A file that cannot be opened
// gives an empty string and not an error, so tests that care about absence ask the file system
// instead.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, byte for byte. The string_view carries its own length, so text with
// zero bytes inside, such as UTF-16, is written in full.
void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The words of a command line, for a trace.
std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const auto& word : words) joined += word + " ";
    return joined;
}

// An error as scripts read it: one line, named after the tool.
::testing::AssertionResult OneErrorLine(const std::string& err) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It also guards
    // the call to back(), which is not allowed on an empty string: empty text fails here first.
    // One newline in total that is also the last character means exactly one complete line.
    if (err.rfind("orlivan-reg: ", 0) == 0 && std::count(err.begin(), err.end(), '\n') == 1 &&
        err.back() == '\n')
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not one error line: " << err;
}

// Runs work on a thread of 256 KB of stack.
void RunOnSmallStack(std::function<void()> work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create takes, and the work travels through the void pointer. Passing the address of
    // the parameter is sound because the join below keeps this function from returning while the
    // thread runs.
    const int rc = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<std::function<void()>*>(argument))();
            return nullptr;
        },
        &work);
    // The attributes are read when the thread is created, so they can go now, whether or not
    // creation succeeded.
    pthread_attr_destroy(&attributes);
    // Returns from this helper on failure, so that pthread_join is not given a thread that was
    // never set.
    ASSERT_EQ(rc, 0);
    pthread_join(thread, nullptr);
}

// Gives each test its own temporary folder, since GoogleTest builds a new fixture object per test.
// The device folder inside it is named but not created, which lets tests check whether a command
// made it.
class RegToolTest : public ::testing::Test {
protected:
    // Puts the device option ahead of the words under test, so an empty list still runs as
    // "--device DIR" with no command. The input answers any question the tool asks; the default is
    // end of input at once, which the tests expect to count as a refusal.
    Outcome Tool(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--device", device().string()});
        return RunPlain(args, input);
    }
    // Runs exactly the words given, for tests that choose the device themselves. Each call builds
    // a new RegTool with new streams, so commands within a test meet through the files on disk, as
    // separate processes would.
    static Outcome RunPlain(const std::vector<std::string>& args, const std::string& input = "") {
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in(input);
        regtool::RegTool tool(out, err, in);
        Outcome outcome;
        outcome.status = tool.Run(args);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path db() const { return device() / "registry.db"; }
    std::filesystem::path file(const char* name) const { return dir_.path() / name; }

    // Values written as the program and the platform write them, bytes exact.
    void Seed() {
        // The store is opened directly here, without the tool that would otherwise make the
        // folder.
        std::filesystem::create_directories(device());
        std::string error;
        auto store = RegistryStore::Open(db(), &error);
        // A fatal assertion in a helper leaves only the helper: the calling test goes on and fails
        // at its own later checks.
        ASSERT_NE(store, nullptr) << error;
        const auto user = RegistryStore::RootId(RegistryRoot::CurrentUser);
        std::vector<std::uint8_t> counting;
        // Forty bytes, 00 to 27 in hex, are enough to make the export wrap its hex list onto a
        // second line.
        for (std::uint8_t i = 0; i < 40; ++i) counting.push_back(i);
        // The values cover the different forms an export can take. A four-byte REG_DWORD becomes
        // dword:, but the one-byte Short has to become hex(4): to keep its length. Lines holds a
        // line break, which a quoted string cannot carry, so it becomes hex(1):. The empty name is
        // written as @. The strings come with and without a terminator, and both kinds export as
        // quoted text.
        const RegistryValue values[] = {
            {u"0Mode", REG_DWORD, {1, 0, 0, 0}},
            {u"0sTime", REG_SZ, Utf16(u"2007-5-10 6:0:0", false)},
            {u"AudioAlarm", REG_SZ, Utf16(u"ReSound\\Alarm.wav", true)},
            {u"Say \"hi\"", REG_SZ, Utf16(u"振动", false)},
            {u"", REG_SZ, Utf16(u"x", true)},
            {u"Bin", REG_BINARY, {0x00, 0xff}},
            {u"Multi", REG_MULTI_SZ, Utf16(std::u16string(u"a\0b\0", 4), true)},
            {u"Short", REG_DWORD, {5}},
            {u"Lines", REG_SZ, Utf16(u"a\nb", false)},
            {u"Long", REG_BINARY, counting},
        };
        RegistryBatch batch;
        for (const RegistryValue& value : values) batch.SetValue(user, u"SoftWare\\Orlivan", value);
        batch.SetValue(user, u"SoftWare\\Orlivan\\Sub", {u"X", REG_DWORD, {2, 0, 0, 0}});
        // A key without values must still get its own header in an export. It is added after Sub,
        // yet kExported lists it before Sub, while the values keep the order of the array above.
        batch.CreateKey(user, u"SoftWare\\Orlivan\\Empty");
        ASSERT_EQ(store->Apply(batch), platform::RegistryError::None);
    }

    // Reads a value under the current user root straight from the store, so a mistake in the
    // tool's query cannot hide one in its add or import. The type 0xDEAD is set beforehand and is
    // what the caller sees when the store, the key or the value is not there; tests compare
    // against it to show that a value is gone.
    RegistryValue Stored(std::u16string_view path, std::u16string_view name) {
        std::string error;
        auto store = RegistryStore::Open(db(), &error);
        RegistryValue value;
        value.type = 0xDEAD;
        platform::RegistryKeyId key = 0;
        if (store != nullptr && store->OpenKey(RegistryStore::RootId(RegistryRoot::CurrentUser),
                                               path, &key) == platform::RegistryError::None) {
            store->GetValue(key, name, &value);
        }
        return value;
    }

    // Holds the device folder as well as the .reg files, which lie beside the device and not in
    // it.
    testing_support::TempDir dir_;
};

// The export of the tree made by Seed. Backslashes and quotes are escaped inside quoted names and
// strings but not in the key headers. Multi has ten bytes: four UTF-16 units for a, 0, b, 0 and
// one more as terminator. Long breaks after 22 bytes: its 11-character prefix and 22 groups of
// three make 77 characters, the backslash makes 78, and a further byte would pass 80.
constexpr const char* kExported =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\n"
    "\"0Mode\"=dword:00000001\n"
    "\"0sTime\"=\"2007-5-10 6:0:0\"\n"
    "\"AudioAlarm\"=\"ReSound\\\\Alarm.wav\"\n"
    "\"Say \\\"hi\\\"\"=\"振动\"\n"
    "@=\"x\"\n"
    "\"Bin\"=hex:00,ff\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
    "\"Short\"=hex(4):05\n"
    "\"Lines\"=hex(1):61,00,0a,00,62,00\n"
    "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\n"
    "\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Orlivan\\Empty]\n"
    "\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Orlivan\\Sub]\n"
    "\"X\"=dword:00000002\n"
    "\n";

TEST_F(RegToolTest, AddThenQueryIgnoresCaseAndShowsTheStoredSpelling) {
    Outcome added =
        Tool({"add", "HKCU\\SoftWare\\Orlivan", "/v", "0Mode", "/t", "REG_DWORD", "/d", "1"});
    EXPECT_EQ(added.status, 0) << added.err;
    added = Tool({"add", "HKEY_CURRENT_USER\\SoftWare\\Orlivan", "/v", "0sTime", "/t", "reg_sz",
                  "/d", "2007-5-10 6:0:0"});
    EXPECT_EQ(added.status, 0) << added.err;
    // The path is in lower case but must reach the key made by the first add, not create a second
    // one. The data shows that a number may also be given in hex.
    added =
        Tool({"add", "hkcu\\software\\orlivan", "/v", "HotKeyVk", "/t", "REG_DWORD", "/d", "0x83"});
    EXPECT_EQ(added.status, 0) << added.err;

    // Both the key and the value are typed in another case; the output must use the spelling of
    // the first add and the full name of the root.
    const Outcome one = Tool({"query", "hkcu\\SOFTWARE\\orlivan", "/v", "0MODE"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "HKEY_CURRENT_USER\\SoftWare\\Orlivan\n    0Mode    REG_DWORD    0x1\n\n");

    const Outcome all = Tool({"query", "HKCU\\SoftWare\\Orlivan"});
    EXPECT_EQ(all.out,
              "HKEY_CURRENT_USER\\SoftWare\\Orlivan\n"
              "    0Mode    REG_DWORD    0x1\n"
              "    0sTime    REG_SZ    2007-5-10 6:0:0\n"
              "    HotKeyVk    REG_DWORD    0x83\n"
              "\n");
    // The tool stores text with its terminator: 15 characters and the terminator make 32 bytes.
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"0sTime").data, Utf16(u"2007-5-10 6:0:0", true));

    // Without /s a query goes one level down: subkeys appear as bare paths, without their values.
    // SoftWare itself has no values, so its block is just the path and a blank line.
    const Outcome parent = Tool({"query", "HKCU\\SoftWare"});
    EXPECT_EQ(parent.out, "HKEY_CURRENT_USER\\SoftWare\n\nHKEY_CURRENT_USER\\SoftWare\\Orlivan\n");
}

TEST_F(RegToolTest, BadCommandsFailWithOneLineAndTouchNothing) {
    // Covers a missing or unknown command, unknown roots and flags, an empty path part, repeated
    // or conflicting options, and data that does not fit its type. 4294967296 is 2^32, one more
    // than a REG_DWORD can hold, and 12abc must not be read as 12.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"query"},
        {"query", "HKXX\\SoftWare"},
        {"query", "HKCU\\a", "extra"},
        {"query", "HKCU\\a", "/x"},
        {"query", "HKCU\\a\\\\b"},
        {"add", "HKCU\\a", "/v"},
        {"add", "HKCU\\a", "/v", "x", "/v", "y"},
        {"add", "HKCU\\a", "/v", "x", "/t", "REG_QWORD", "/d", "1"},
        {"add", "HKCU\\a", "/v", "x", "/t", "REG_DWORD", "/d", "4294967296"},
        {"add", "HKCU\\a", "/v", "x", "/t", "REG_DWORD", "/d", "-1"},
        {"add", "HKCU\\a", "/v", "x", "/t", "REG_DWORD", "/d", "12abc"},
        {"add", "HKCU\\a", "/v", "x", "/t", "REG_BINARY", "/d", "0g"},
        {"add", "HKCU\\a", "/t", "REG_SZ"},
        {"add", "HKCU\\" + std::string(256, 'k')},
        {"delete", "HKCU"},
        {"delete", "HKCU\\a", "/v", "x", "/va"},
        {"export", "HKCU\\a"},
        {"import"},
        {"import", "a.reg", "b.reg"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Joined(args));
        const Outcome outcome = Tool(args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(OneErrorLine(outcome.err));
        // Nothing else in this test creates the database, so finding it would mean that a command
        // opened the store before its words had been checked.
        EXPECT_FALSE(std::filesystem::exists(db())) << "a bad command opens nothing";
    }
    // An unknown option in front of the command is refused too, even though a valid query follows
    // it.
    EXPECT_EQ(Tool({"--frob", "query", "HKCU"}).status, 1);
}

TEST_F(RegToolTest, MissingKeysAndValuesAreErrors) {
    Seed();
    // The message gives the root its full name although HKCU was typed.
    EXPECT_EQ(Tool({"query", "HKCU\\Absent"}).err,
              "orlivan-reg: the key HKEY_CURRENT_USER\\Absent was not found\n");
    EXPECT_EQ(Tool({"query", "HKCU\\SoftWare\\Orlivan", "/v", "Absent"}).status, 1);
    // With /f no question is asked, so the status 1 can only come from the value being absent and
    // not from an unanswered prompt.
    EXPECT_EQ(Tool({"delete", "HKCU\\SoftWare\\Orlivan", "/v", "Absent", "/f"}).status, 1);
    EXPECT_EQ(Tool({"delete", "HKCU\\Absent", "/f"}).status, 1);
    EXPECT_EQ(Tool({"export", "HKCU\\Absent", file("x.reg").string()}).status, 1);
    // The key has to be looked up before the output file is opened, or a failed export would leave
    // an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(file("x.reg")));
}

TEST_F(RegToolTest, OverwritingAndDeletingAskFirst) {
    // A new value replaces nothing, so this add succeeds without an answer.
    ASSERT_EQ(Tool({"add", "HKCU\\S", "/v", "N", "/t", "REG_DWORD", "/d", "1"}).status, 0);
    // No answer (as from a script without input) and "no" change nothing.
    for (const char* answer : {"", "no\n"}) {
        // The value is typed as n but stored as N. The tool has to see them as the same value, or
        // it would add a second one without asking.
        const Outcome kept =
            Tool({"add", "HKCU\\S", "/v", "n", "/t", "REG_DWORD", "/d", "2"}, answer);
        EXPECT_EQ(kept.status, 1);
        EXPECT_EQ(kept.err, "orlivan-reg: nothing changed\n");
        EXPECT_EQ(Stored(u"S", u"N").data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    }
    // The answer is accepted as a whole word and in mixed case, and the flag below works as /F as
    // well as /f.
    EXPECT_EQ(Tool({"add", "HKCU\\S", "/v", "N", "/t", "REG_DWORD", "/d", "2"}, "Yes\n").status, 0);
    EXPECT_EQ(Stored(u"S", u"N").data, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(Tool({"add", "HKCU\\S", "/v", "N", "/t", "REG_DWORD", "/d", "3", "/F"}).status, 0);
    EXPECT_EQ(Stored(u"S", u"N").data, (std::vector<std::uint8_t>{3, 0, 0, 0}));

    EXPECT_EQ(Tool({"delete", "HKCU\\S", "/v", "N"}).err, "orlivan-reg: nothing deleted\n");
    // The type is still REG_DWORD and not the 0xDEAD marker, so the refused delete left the value
    // in place.
    EXPECT_EQ(Stored(u"S", u"N").type, REG_DWORD);
    EXPECT_EQ(Tool({"delete", "HKCU\\S", "/v", "N"}, "y\n").status, 0);
    EXPECT_EQ(Stored(u"S", u"N").type, 0xDEADu);

    // Creates S\T and S\T\U in one command, which gives the key a subtree to lose.
    ASSERT_EQ(Tool({"add", "HKCU\\S\\T\\U"}).status, 0);
    // Without an answer the delete must fail before it has removed even the lowest subkey.
    EXPECT_EQ(Tool({"delete", "HKCU\\S"}).status, 1);
    EXPECT_EQ(Tool({"query", "HKCU\\S\\T\\U"}).status, 0);
    // A confirmed delete takes the whole subtree, again without regard to case.
    EXPECT_EQ(Tool({"delete", "HKCU\\s", "/f"}).status, 0);
    EXPECT_EQ(Tool({"query", "HKCU\\S\\T"}).status, 1);
}

TEST_F(RegToolTest, ExportWritesTheRegistryEditorFormat) {
    Seed();
    // The path is typed in a different case, but kExported expects the stored spelling in the
    // headers.
    const Outcome outcome = Tool({"export", "HKCU\\software\\ORLIVAN", file("out.reg").string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadText(file("out.reg")), kExported);
    // An existing file is replaced only when that is confirmed.
    WriteText(file("out.reg"), "mine");
    // No answer is supplied, so the tool must leave the file alone; it must not truncate the file
    // before it asks.
    EXPECT_EQ(Tool({"export", "HKCU\\SoftWare\\Orlivan", file("out.reg").string()}).status, 1);
    EXPECT_EQ(ReadText(file("out.reg")), "mine");
    // For export the flag that skips the question is /y, where add and delete take /f.
    EXPECT_EQ(Tool({"export", "HKCU\\SoftWare\\Orlivan", file("out.reg").string(), "/y"}).status,
              0);
    EXPECT_EQ(ReadText(file("out.reg")), kExported);
}

TEST_F(RegToolTest, ImportGivesBackWhatWasExported) {
    Seed();
    ASSERT_EQ(Tool({"export", "HKCU\\SoftWare\\Orlivan", file("a.reg").string()}).status, 0);
    // The tree has to go first, or values that the import missed would still be there from Seed
    // and the comparison would pass.
    ASSERT_EQ(Tool({"delete", "HKCU\\SoftWare\\Orlivan", "/f"}).status, 0);
    const Outcome imported = Tool({"import", file("a.reg").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_EQ(Tool({"export", "HKCU\\SoftWare\\Orlivan", file("b.reg").string()}).status, 0);
    // Equal text also shows that the order of values and the key without values survived the round
    // trip.
    EXPECT_EQ(ReadText(file("b.reg")), kExported);
    // Everything but a quoted string comes back byte for byte; a quoted string comes back
    // with its terminator.
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"Multi").data,
              Utf16(std::u16string(u"a\0b\0", 4), true));
    // The single byte comes back as one byte: hex(4): must not be padded to the four bytes of a
    // normal REG_DWORD.
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"Short").data, (std::vector<std::uint8_t>{5}));
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"Lines").data, Utf16(u"a\nb", false));
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"0sTime").data, Utf16(u"2007-5-10 6:0:0", true));
}

TEST_F(RegToolTest, ImportReadsDeletionsCommentsAndUtf16Files) {
    Seed();
    // Mixes what hand-edited files contain: CRLF line ends, a comment, short and long root names,
    // spaces around the equals sign, upper-case hex digits and an indented continuation line.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; settings for the test\r\n"
        "[-HKEY_CURRENT_USER\\SoftWare\\Orlivan\\Sub]\r\n"
        "[HKCU\\SoftWare\\Orlivan]\r\n"
        "\"0Mode\"=-\r\n"
        "\"HotKeyVk\" = dword:0000007B\r\n"
        "\"Bytes\"=hex:01,02,\\\r\n"
        "    03\r\n";
    // The bytes FF FE are the byte order mark of little-endian UTF-16, which tells the importer
    // how to read the rest.
    std::string utf16 = "\xFF\xFE";
    // Adding a zero byte is enough to convert here because the text is plain ASCII: W becomes 57
    // 00.
    for (const char c : text) utf16 += std::string{c, '\0'};
    WriteText(file("in.reg"), utf16);
    const Outcome imported = Tool({"import", file("in.reg").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The marker type shows that "0Mode"=- removed the value that Seed had put there.
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"0Mode").type, 0xDEADu);
    // The digits 0000007B stand for a number, and its lowest byte is stored first.
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"HotKeyVk").data,
              (std::vector<std::uint8_t>{0x7B, 0, 0, 0}));
    EXPECT_EQ(Stored(u"SoftWare\\Orlivan", u"Bytes").data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Tool({"query", "HKCU\\SoftWare\\Orlivan\\Sub"}).status, 1);
}

TEST_F(RegToolTest, AFileWithOneBadLineChangesNothingAndNamesTheLine) {
    struct Case {
        // A view with an explicit length, because the last case holds zero bytes that would end a
        // C string early.
        std::string_view text;
        const char* error;
    };
    const Case cases[] = {
        {"[HKCU\\A]\n", "1: the first line must be \"Windows Registry Editor Version 5.00\""},
        {"", "1: the first line must be \"Windows Registry Editor Version 5.00\""},
        {"Windows Registry Editor Version 5.00\n\n\"x\"=dword:00000001\n",
         "3: a value outside a [key] section"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"ok\"=dword:00000001\n"
         "\"x\"=dword:1\n",
         "4: dword value is not eight hex digits"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=dword:0000000g\n",
         "3: dword value is not eight hex digits"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=\"a\\nb\"\n",
         "3: a string may escape only \\\\ and \\\""},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=\"open\n",
         "3: a string has no closing quote"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=\"a\" trailing\n",
         "3: unexpected text after the string"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=hex:1,02\n",
         "3: hex value is not a list of two-digit hex bytes"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=qword:1\n",
         "3: a value must be \"text\", dword:, hex: or -"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"dword:00000001\n",
         "3: expected = after the value name"},
        {"Windows Registry Editor Version 5.00\n[HKXY\\A]\n",
         "2: the key must start with HKCU, HKLM, HKCR or HKU"},
        {"Windows Registry Editor Version 5.00\n[-HKCU]\n", "2: a root key cannot be deleted"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A\n", "2: a [key] line must end with ]"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\nstray\n",
         "3: expected a [key] line or a \"name\"=value line"},
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"x\"=\"\xff\"\n",
         "3: the line is not valid UTF-8"},
        // Export could not write it back.
        {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"a\rb\"=dword:00000001\n",
         "3: a value name may not hold a line break"},
        {std::string_view("\xff\xfeW\0\n\0[\0", 7), "2: the UTF-16 file ends in half a character"},
    };
    Seed();
    // The comma operator runs the export first and then yields the text of the file it wrote. Were
    // that export to fail, the text would be empty and the comparison at the end would not match.
    const std::string before =
        (Tool({"export", "HKCU", file("before.reg").string()}), ReadText(file("before.reg")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(file("bad.reg"), c.text);
        const Outcome outcome = Tool({"import", file("bad.reg").string()});
        EXPECT_EQ(outcome.status, 1);
        // The path and the line number are joined by a colon, the form that editors and compilers
        // use to point into a file.
        EXPECT_EQ(outcome.err, "orlivan-reg: " + file("bad.reg").string() + ":" + c.error + "\n");
    }
    ASSERT_EQ(Tool({"export", "HKCU", file("after.reg").string()}).status, 0);
    // The comparison covers the whole HKCU tree, so it would also catch a stray key A left by one
    // of the bad files.
    EXPECT_EQ(ReadText(file("after.reg")), before);
    // A missing import file counts as a mistake in the command, with status 1, and not as a
    // damaged device, which gives 2.
    EXPECT_EQ(Tool({"import", file("absent.reg").string()}).status, 1);
}

TEST_F(RegToolTest, EveryDoorStatesItsLimit) {
    std::string deep = "HKCU";
    // The loop includes the limit itself, so the path is one level deeper than allowed, the
    // smallest depth that must be refused.
    for (std::size_t i = 0; i <= RegistryStore::kMaxKeyDepth; ++i) deep += "\\k";
    const std::string tooDeep =
        "the key is more than 512 levels deep (the most a key may lie below its root)";
    // One character over the limit of 16383 that the message names.
    const std::string longName(16384, 'n');
    const std::string header = "Windows Registry Editor Version 5.00\n";
    struct Case {
        std::vector<std::string> args;
        std::string file;  // for import
        std::string error;
    };
    // The same limits are tried from the command line and from a file. Rows with empty args are
    // imports: their text goes to a file, and their error lacks the path in front. On the command
    // line the offending key is repeated with its line break spelled as \n or \r, which keeps the
    // message on a single line.
    const Case cases[] = {
        {{"add", deep}, "", deep + ": " + tooDeep},
        {{"query", deep}, "", deep + ": " + tooDeep},
        {{"add", "HKCU\\A", "/v", longName, "/f"},
         "",
         "a value name is longer than 16383 characters"},
        {{"add", "HKCU\\A", "/v", "a\rb", "/f"}, "", "a value name may not hold a line break"},
        {{"add", "HKCU\\A\nB"}, "", "HKCU\\A\\nB: a key name may not hold a line break"},
        {{"add", "HKCU\\A\rB", "/v", "x", "/f"},
         "",
         "HKCU\\A\\rB: a key name may not hold a line break"},
        {{}, header + "[HKCU\\A\rB]\n", ":2: a key name may not hold a line break"},
        {{}, header + "[" + deep + "]\n", ":2: " + tooDeep},
        {{},
         header + "[HKCU\\A]\n\"" + longName + "\"=dword:00000001\n",
         ":3: a value name is longer than 16383 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = c.args;
        std::string error = c.error;
        if (args.empty()) {
            WriteText(file("limit.reg"), c.file);
            args = {"import", file("limit.reg").string()};
            // The path is known only at run time, so it is put in front here; the row supplies the
            // rest, beginning with the colon.
            error = file("limit.reg").string() + error;
        }
        const Outcome outcome = Tool(args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "orlivan-reg: " + error + "\n");
    }
    // Opening a folder for reading can succeed on some platforms and fail only later, so the tool
    // has to name this case itself.
    std::filesystem::create_directories(file("folder.reg"));
    EXPECT_EQ(Tool({"import", file("folder.reg").string()}).err,
              "orlivan-reg: cannot read " + file("folder.reg").string() +
                  ": it is a folder, not a .reg file\n");
}

// A key whose name holds a line break, as a program may make one, cannot be written to a
// file: export refuses it in one line and writes nothing; a file may still remove it.
TEST_F(RegToolTest, AKeyNameWithALineBreakIsNeverWrittenToAFile) {
    Seed();
    {
        // The key is made through the store because the tool refuses such a name. The block ends
        // the life of the store before the tool opens the same database.
        std::string error;
        auto store = RegistryStore::Open(db(), &error);
        ASSERT_NE(store, nullptr) << error;
        RegistryBatch batch;
        batch.SetValue(RegistryStore::RootId(RegistryRoot::CurrentUser), u"SoftWare\\Odd\rKey",
                       {u"X", REG_DWORD, {1, 0, 0, 0}});
        ASSERT_EQ(store->Apply(batch), platform::RegistryError::None);
    }
    const Outcome refused = Tool({"export", "HKCU\\SoftWare", file("out.reg").string()});
    EXPECT_EQ(refused.status, 1);
    // The message shows the carriage return as a backslash and an r, so it stays one line.
    EXPECT_EQ(refused.err,
              "orlivan-reg: cannot export HKEY_CURRENT_USER\\SoftWare\\Odd\\rKey: its name holds "
              "a line break\n");
    EXPECT_FALSE(std::filesystem::exists(file("out.reg")));

    // The file holds a real carriage return inside the key name. The reader must not end the line
    // there, and the ban on line breaks in names must not apply to a header that deletes.
    WriteText(file("remove.reg"),
              "Windows Registry Editor Version 5.00\n\n[-HKEY_CURRENT_USER\\SoftWare\\Odd\rKey]\n");
    const Outcome removed = Tool({"import", file("remove.reg").string()});
    ASSERT_EQ(removed.status, 0) << removed.err;
    // The same export that was refused now succeeds, which shows that the odd key is gone.
    EXPECT_EQ(Tool({"export", "HKCU\\SoftWare", file("out.reg").string()}).status, 0);
}

// Keys as deep as an older registry may hold, walked on a stack too small to recurse once a
// level: query /s and export walk the tree on the heap.
TEST_F(RegToolTest, DeepTreesAreWalkedWithoutRecursion) {
    // Far beyond the 512 levels the tool itself would create. Split over 3000 levels, the 256 KB
    // stack leaves about 87 bytes for each, too little for a call per level.
    constexpr int kLevels = 3000;
    Seed();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
        // Adds the chain in a single statement. Row i gets id 1000 + i and the row before it as
        // parent: row 2 is 1002 under 1001. Row 1 hangs under id 2, the current user root, which
        // is why the commands below find it as HKCU\k. The column fold holds the name in upper
        // case and must agree with name, or the lookup would miss the key.
        const std::string chain =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kLevels) +
            ") INSERT INTO reg_key(id, parent, name, fold) SELECT 1000 + i, CASE i WHEN 1 THEN 2 "
            "ELSE 999 + i END, 'k', 'K' FROM n";
        ASSERT_EQ(sqlite3_exec(raw, chain.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        // Closed before the tool opens the database, so no second connection is in play.
        sqlite3_close(raw);
    }
    Outcome query;
    Outcome exported;
    // Only the commands run on the small stack; their results are checked afterwards on the test's
    // own thread, which the join makes safe to do.
    RunOnSmallStack([&] {
        query = Tool({"query", "HKCU\\k", "/s"});
        exported = Tool({"export", "HKCU\\k", file("deep.reg").string()});
    });
    ASSERT_EQ(query.status, 0) << query.err;
    // No key has a value, so each contributes two lines, its path and a blank one: 6000 in all.
    EXPECT_EQ(std::count(query.out.begin(), query.out.end(), '\n'), 2 * kLevels);
    EXPECT_EQ(query.out.substr(query.out.size() - 4), "\\k\n\n");
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = ReadText(file("deep.reg"));
    // The key names contain no bracket, so counting [ counts the section headers.
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), kLevels);
}

TEST_F(RegToolTest, ADamagedRegistryStopsEveryCommandWithStatusTwo) {
    std::filesystem::create_directories(device());
    const std::string garbage = "this is not a database, it only sits where one should be";
    WriteText(db(), garbage);
    // The import file is valid, so its command gets past parsing and fails on the database.
    WriteText(file("in.reg"), "Windows Registry Editor Version 5.00\n[HKCU\\A]\n");
    // The type is written out for the first list because the element type of the range is deduced
    // from it; the other lists could not supply one. The /f flags rule out an unanswered question
    // as the cause of a failure.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"query", "HKCU"},
                                                 {"add", "HKCU\\A", "/v", "x", "/d", "y", "/f"},
                                                 {"delete", "HKCU\\A", "/f"},
                                                 {"export", "HKCU", file("out.reg").string()},
                                                 {"import", file("in.reg").string()}}) {
        const Outcome outcome = Tool(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "orlivan-reg: " + db().string() + ": file is not a database\n");
    }
    // The damaged file must stay exactly as it was, and not be replaced by a new, empty registry.
    EXPECT_EQ(ReadText(db()), garbage);
}

// A file whose pages are sound but whose index is not: no command reads a partial answer
// out of it or writes to it.
TEST_F(RegToolTest, ADamagedIndexStopsEveryCommandWithStatusTwo) {
    // The name is typed in mixed case, so its upper-case form occurs in the file only where the
    // folded name is stored.
    ASSERT_EQ(Tool({"add", "HKCU\\A", "/v", "BravoQQ", "/d", "x", "/f"}).status, 0);
    std::string bytes = ReadText(db());
    const std::size_t at = bytes.rfind("BRAVOQQ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(bytes.find("BRAVOQQ"), at) << "the name stands in the table and in the index";
    // Changes the last letter of one copy, turning BRAVOQQ into BRAVOQR. The length stays the
    // same, so the page still parses, but the table and the index now disagree.
    bytes[at + 6] = 'R';
    WriteText(db(), bytes);
    WriteText(file("in.reg"), "Windows Registry Editor Version 5.00\n[HKCU\\B]\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"query", "HKCU\\A"},
                                                 {"add", "HKCU\\A", "/v", "y", "/d", "z", "/f"},
                                                 {"import", file("in.reg").string()}}) {
        const Outcome outcome = Tool(args);
        EXPECT_EQ(outcome.status, 2) << Joined(args);
        // The fault has to be found before the first line is printed, or a script could take half
        // an answer for a whole one.
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  "orlivan-reg: " + db().string() + ": database disk image is malformed\n");
    }
    EXPECT_EQ(ReadText(db()), bytes);
}

TEST_F(RegToolTest, TheDeviceComesFromTheEnvironmentAndIsCreatedWhenAbsent) {
    // Two levels are missing, so the tool has to create the parent folder as well.
    const std::filesystem::path fresh = dir_.path() / "new" / "phone";
    const char* saved = std::getenv("ORLIVAN_DEVICE");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("ORLIVAN_DEVICE", fresh.c_str(), 1);
    const Outcome outcome =
        RunPlain({"add", "HKCU\\SoftWare\\Orlivan", "/v", "State", "/t", "REG_DWORD", "/d", "1"});
    // The environment belongs to the whole process, so it is put back before the checks. A
    // variable that was not set is removed again, since an empty one is not the same as none.
    if (saved != nullptr) {
        ::setenv("ORLIVAN_DEVICE", savedValue.c_str(), 1);
    } else {
        ::unsetenv("ORLIVAN_DEVICE");
    }
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::exists(fresh / "registry.db"));
}

// Help as people ask for it: users of the registry tool type /?.
TEST_F(RegToolTest, HelpListsEveryCommandAndFlagHoweverItIsAskedFor) {
    // Help wins wherever it is asked for, even after a command that lacks its arguments, such as
    // export without a key, and in either case of the word.
    const std::vector<std::vector<std::string>> cases = {
        {"/?"},   {"-h"},          {"--help"},       {"help"},
        {"HELP"}, {"query", "/?"}, {"export", "/?"}, {"add", "HKCU\\a", "/v", "x", "/?"},
    };
    // Taken without a device, so the comparison below also shows that naming one does not change
    // the text.
    const std::string usage = RunPlain({"/?"}).out;
    for (const auto& args : cases) {
        SCOPED_TRACE(Joined(args));
        const Outcome outcome = Tool(args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, usage);
        EXPECT_FALSE(std::filesystem::exists(device())) << "help opens nothing";
    }
    for (const char* word : {"query", "add", "delete", "export", "import", "/v NAME", "/ve", "/va",
                             "/s", "/t TYPE", "/d DATA", "/f", "/y", "--device DIR", "--version",
                             "REG_SZ", "REG_DWORD", "REG_MULTI_SZ", "REG_BINARY"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word << " missing from\n" << usage;
    }
}

// A query or an export names a device that is there: a mistyped folder must not become a
// new phone.
TEST_F(RegToolTest, QueryAndExportNeverMakeADevice) {
    const std::filesystem::path absent = dir_.path() / "absent";
    const std::filesystem::path empty = dir_.path() / "empty";
    std::filesystem::create_directories(empty);
    // Two ways to have no registry: the folder does not exist, or it exists with nothing in it.
    // Neither may be filled in by a command that only reads.
    for (const std::filesystem::path& where : {absent, empty}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"query", "HKCU"},
              {"query", "HKCU\\SoftWare\\Orlivan", "/v", "0Mode"},
              {"export", "HKCU\\SoftWare\\Orlivan", file("out.reg").string()}}) {
            // The option is put together by hand because Tool would name the fixture's own device.
            std::vector<std::string> words = {"--device", where.string()};
            words.insert(words.end(), args.begin(), args.end());
            SCOPED_TRACE(Joined(words));
            const Outcome outcome = RunPlain(words);
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.out, "");
            EXPECT_TRUE(OneErrorLine(outcome.err));
        }
    }
    EXPECT_EQ(RunPlain({"--device", absent.string(), "query", "HKCU"}).err,
              "orlivan-reg: " + absent.string() + ": no such device directory\n");
    EXPECT_FALSE(std::filesystem::exists(absent));
    // An empty folder must stay empty, without even a database file that opening the store might
    // create.
    EXPECT_TRUE(std::filesystem::is_empty(empty));
    EXPECT_FALSE(std::filesystem::exists(file("out.reg")));
    // The commands that change a registry still make the device they name.
    EXPECT_EQ(RunPlain({"--device", absent.string(), "add", "HKCU"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(absent / "device.toml"));
    EXPECT_EQ(RunPlain({"--device", absent.string(), "query", "HKCU"}).status, 0);
}

// The real executable, as scripts run it.
TEST_F(RegToolTest, TheExecutableKeepsItsContract) {
    // The environment variable takes precedence over the macro of the same name, which is fixed
    // when the test is built.
    const char* binaryDir = std::getenv("ORLIVAN_BINARY_DIR");
    const std::filesystem::path tool =
        std::filesystem::path(binaryDir != nullptr ? binaryDir : ORLIVAN_BINARY_DIR) /
        "orlivan-reg";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    const auto run = [&](const std::string& args) {
        // Single quotes keep the shell from touching backslashes and spaces in the paths. Both
        // output files are overwritten on each run, so they have to be read before the next one.
        // Input from /dev/null makes a question meet end of input instead of waiting for a person.
        const std::string command = "'" + tool.string() + "' --device '" + device().string() +
                                    "' " + args + " >'" + file("out").string() + "' 2>'" +
                                    file("err").string() + "' </dev/null";
        // std::system returns a wait status and not the exit code, so it has to be unpacked. If
        // the shell did not exit normally the result is -1, which none of the checks accept.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("add 'HKCU\\SoftWare\\Orlivan' /v 0sTime /t REG_SZ /d '2007-5-10 6:0:0'"), 0);
    EXPECT_EQ(run("query 'HKCU\\SoftWare\\Orlivan' /v 0stime"), 0);
    EXPECT_EQ(ReadText(file("out")),
              "HKEY_CURRENT_USER\\SoftWare\\Orlivan\n    0sTime    REG_SZ    2007-5-10 6:0:0\n\n");
    EXPECT_EQ(run("delete 'HKCU\\SoftWare\\Orlivan'"), 1) << "no answer, nothing deleted";
    // Quoted because a bare ? is a wildcard to the shell.
    EXPECT_EQ(run("'/?'"), 0);
    EXPECT_EQ(ReadText(file("out")).rfind("usage: orlivan-reg", 0), 0u) << ReadText(file("out"));
    EXPECT_EQ(run("frob"), 1);
    EXPECT_EQ(ReadText(file("err")),
              "orlivan-reg: unknown command frob (query, add, delete, export or import)\n");
    WriteText(db(), "garbage garbage garbage");
    // SQLite keeps recent changes in the -wal file beside the database, with its index in -shm.
    // Left in place, they could affect how the overwritten file is read. Removing a file that is
    // not there is not an error.
    std::filesystem::remove(device() / "registry.db-wal");
    std::filesystem::remove(device() / "registry.db-shm");
    EXPECT_EQ(run("query HKCU"), 2);
    EXPECT_EQ(ReadText(db()), "garbage garbage garbage");
}

}  // namespace
