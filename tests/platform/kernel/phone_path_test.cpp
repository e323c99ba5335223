/*
 * Checks the translation between paths as the phone writes them and host paths under the device's
 * fs/ folder, in both directions, and the wildcard match for file names. The lookup ignores case,
 * takes either slash, resolves dots and gives an error code for each way a path can fail. The
 * fixture plants files and links around fs/ so that the tests can show a path does not lead out of
 * it, whether by "..", by a link or by a host path.
 */
#include "platform/kernel/phone_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/kernel/file_name_match.h"
#include "testing/temp_device.h"

namespace {

namespace fs = std::filesystem;

// Makes a file of one byte. The temporary stream closes at the end of the statement, so the file
// is complete on return.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// A device whose fs/ holds, beside the installed tree, a few files and links that try to
// lead out of it.
class PhonePathTest : public ::testing::Test {
protected:
    PhonePathTest() {
        Touch(device_.fs() / "Windows" / "Profiles.exe");
        // Lies beside fs/, not in it, as the target that the escaping paths below try to reach.
        Touch(device_.root() / "secret.txt");
        // A relative target counts from the link's own folder: the first ".." leaves Windows, the
        // second leaves fs/.
        fs::create_symlink("../../secret.txt", device_.fs() / "Windows" / "link.txt");
        fs::create_directory_symlink("/etc", device_.fs() / "Windows" / "etc");
        // This link stays inside fs/, yet paths through it must fail as well: links are refused
        // wherever they lead.
        fs::create_directory_symlink(device_.fs() / "Windows", device_.fs() / "Inside");
        // A path of exactly 259, 260 and 300 characters: four folders of 50 and a file.
        fs::path deep = device_.fs();
        for (int i = 0; i < 4; ++i) {
            // 49 equal letters and an X make 50 characters, or 51 with the separator. Four folders
            // take 204, and one more separator with a name of 54 gives 259.
            deep /= std::string(49, static_cast<char>('a' + i)) + "X";
            fs::create_directory(deep);
        }
        // The files of all three lengths exist, so a failure for the longer two comes from the
        // length and not from a missing file.
        for (std::size_t length : {54u, 55u, 95u}) Touch(deep / std::string(length, 'f'));
    }

    testing_support::TempDevice device_;
};

// Spells the phone path of the files made by the fixture; the folder names must stay in step with
// its loop. Lengths 54, 55 and 95 give paths of 259, 260 and 300 characters.
std::u16string DeepPath(std::size_t fileLength) {
    std::u16string path;
    for (int i = 0; i < 4; ++i) {
        path += u"\\" + std::u16string(49, static_cast<char16_t>(u'a' + i)) + u"X";
    }
    return path + u"\\" + std::u16string(fileLength, u'f');
}

TEST_F(PhonePathTest, MapsPhonePathsUnderFs) {
    struct Case {
        // A string object rather than a pointer, because one case has a NUL inside. Its length of
        // 22 is given explicitly: 8 for the folder, 1 for the NUL and 13 for the rest.
        std::u16string phone;
        DWORD error;
        const char* host;  // relative to fs/, for a path that names something
    };
    // The error tells where the lookup stopped. A missing last name is ERROR_FILE_NOT_FOUND; a
    // missing folder before it, a file used as a folder or a climb above the root is
    // ERROR_PATH_NOT_FOUND. A link counts as missing in either place. Forbidden characters, an
    // unpaired surrogate and a separator after a file name are ERROR_INVALID_NAME.
    const std::vector<Case> cases = {
        {u"\\Windows\\Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"\\WINDOWS\\profiles.EXE", 0, "Windows/Profiles.exe"},
        {u"/Windows/Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"\\Windows/Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"Windows\\Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"\\\\Windows\\\\Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"\\Windows\\.\\Startup\\..\\Profiles.exe", 0, "Windows/Profiles.exe"},
        {u"\\Program Files\\鸣钟精灵\\orlivan.exe", 0, "Program Files/鸣钟精灵/Orlivan.exe"},
        {u"\\Windows\\Startup\\", 0, "Windows/Startup"},
        {u"\\", 0, ""},
        {u"\\Windows\\..", 0, ""},
        {DeepPath(54), 0, nullptr},
        {DeepPath(55), ERROR_FILENAME_EXCED_RANGE, nullptr},
        {DeepPath(95), ERROR_FILENAME_EXCED_RANGE, nullptr},
        {u"", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\Missing.exe", ERROR_FILE_NOT_FOUND, nullptr},
        {u"\\Missing\\Profiles.exe", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\Profiles.exe\\x", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\Profiles.exe\\", ERROR_INVALID_NAME, nullptr},
        {u"\\..\\secret.txt", ERROR_PATH_NOT_FOUND, nullptr},
        {u"..\\secret.txt", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\..\\..\\secret.txt", ERROR_PATH_NOT_FOUND, nullptr},
        {u"/etc/passwd", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\etc\\passwd", ERROR_PATH_NOT_FOUND, nullptr},
        {u"\\Windows\\link.txt", ERROR_FILE_NOT_FOUND, nullptr},
        {u"\\Inside\\Profiles.exe", ERROR_PATH_NOT_FOUND, nullptr},
        {u"C:\\Windows\\Profiles.exe", ERROR_INVALID_NAME, nullptr},
        {u"\\Windows\\*.exe", ERROR_INVALID_NAME, nullptr},
        {u"\\Windows\\a|b", ERROR_INVALID_NAME, nullptr},
        {std::u16string(u"\\Windows\0\\Profiles.exe", 22), ERROR_INVALID_NAME, nullptr},
        {std::u16string(u"\\Windows\\\xD800.txt"), ERROR_INVALID_NAME, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone.begin(), c.phone.end()));
        const platform::PhonePathLookup lookup = platform::LookUpPhonePath(c.phone);
        EXPECT_EQ(lookup.error, c.error);
        const auto resolved = platform::ResolvePhonePath(c.phone);
        // The two functions must agree: a host path comes back exactly when the lookup has no
        // error.
        EXPECT_EQ(resolved.has_value(), c.error == 0);
        if (c.host != nullptr) {
            ASSERT_TRUE(resolved.has_value());
            // An empty host means fs/ itself. It is compared separately because joining an empty
            // path would add a trailing separator, and the two paths would then differ.
            EXPECT_EQ(*resolved, c.host[0] == 0 ? device_.fs() : device_.fs() / c.host);
        }
    }
    EXPECT_EQ(platform::LookUpPhonePath(u"\\").isRoot, true);
    EXPECT_EQ(platform::LookUpPhonePath(u"\\Windows").isDirectory, true);
    EXPECT_EQ(platform::LookUpPhonePath(u"\\Windows\\Profiles.exe").isDirectory, false);
}

TEST_F(PhonePathTest, NewNamesResolveInExistingFolders) {
    // The folder takes its spelling from the disk, "Windows" for "windows", while the new file
    // keeps the spelling it was given.
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\windows\\New.txt"),
              device_.fs() / "Windows" / "New.txt");
    // An existing name keeps its case on disk.
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\WINDOWS\\PROFILES.EXE"),
              device_.fs() / "Windows" / "Profiles.exe");
    // No folder is created on the way, the root has no file name to create, and ".." does not
    // climb out of fs/.
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\Missing\\New.txt"), std::nullopt);
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\"), std::nullopt);
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\..\\New.txt"), std::nullopt);
    // A link is neither seen nor replaced by a new file that a writer would send through it.
    EXPECT_EQ(platform::ResolvePhonePath(u"\\Windows\\link.txt"), std::nullopt);
    // Returning a path here would let a writer open the link and change secret.txt outside fs/.
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\Windows\\link.txt"), std::nullopt);
    EXPECT_EQ(platform::ResolveNewPhonePath(u"\\Windows\\etc"), std::nullopt);
}

TEST_F(PhonePathTest, HostPathsMapBackToPhonePaths) {
    EXPECT_EQ(platform::PhonePathOf(device_.fs() / "Windows" / "Profiles.exe"),
              u"\\Windows\\Profiles.exe");
    EXPECT_EQ(platform::PhonePathOf(device_.programFolder() / "Orlivan.exe"),
              u"\\Program Files\\鸣钟精灵\\Orlivan.exe");
    EXPECT_EQ(platform::PhonePathOf(device_.fs()), u"\\");
    EXPECT_EQ(platform::PhonePathOf(device_.root() / "secret.txt"), std::nullopt);
    // This path begins with fs/ as text but names a file outside it, so comparing prefixes alone
    // would give a wrong answer.
    EXPECT_EQ(platform::PhonePathOf(device_.fs() / ".." / "secret.txt"), std::nullopt);
}

TEST(FileNameMatch, WildcardsWithoutRegardToCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    // A '?' takes exactly one character, so "?.wav" does not match ".wav", while '*' may take
    // none. "*.*" matches even a name without a dot. In "*ab" against "aab" the star must take one
    // more letter after a first failed try. The long run of a's has no final b, and a matcher that
    // tried every split between the stars would take very long to find that out.
    for (const Case& c : {
             Case{u"*.wav", u"Alarm.WAV", true},
             Case{u"*.wav", u"Alarm.wavx", false},
             Case{u"*.wav", u".wav", true},
             Case{u"?.wav", u"a.wav", true},
             Case{u"?.wav", u"ab.wav", false},
             Case{u"?.wav", u".wav", false},
             Case{u"*", u"README", true},
             Case{u"*.*", u"README", true},
             Case{u"a*b*c", u"aXbYc", true},
             Case{u"a*b*c", u"aXbYcZ", false},
             Case{u"*ab", u"aab", true},
             Case{u"*.wav", u"a.wav.wav", true},
             Case{u"*声音*", u"新声音.mp3", true},
             Case{u"ＡＢ*", u"ａｂc", true},
             Case{u"Ä*", u"äpfel", true},
             Case{u"Report.wav", u"REPORT.WAV", true},
             Case{u"*a*a*a*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
         }) {
        EXPECT_EQ(platform::FileNameMatches(c.pattern, c.name), c.matches)
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    }
    // Whole names are compared here: case is ignored, but a missing letter is a difference.
    EXPECT_TRUE(platform::FileNamesEqual(u"Profiles.EXE", u"profiles.exe"));
    EXPECT_FALSE(platform::FileNamesEqual(u"Profiles.exe", u"Profile.exe"));
}

}  // namespace
