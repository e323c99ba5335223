/*
 * Exercises the phone's file calls on a temporary device: searching, attributes, copying,
 * deleting, folders, and the path of the running program. The fixture fills the device's Windows
 * folder from the host side with std::filesystem and streams, the tests then act through the
 * Win32-style calls, and results are checked both by return value and last error and by looking at
 * the host files again. Failing calls are mostly driven from tables of path and expected error,
 * with the last error cleared before each row. The fixture also compares the number of open
 * handles before and after, so a test has to close every search or event it opens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileapi.h"
#include "libloaderapi.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/module_registry.h"
#include "testing/temp_device.h"
#include "winbase.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed when the statement ends, and sizes
    // and contents are right for whatever call comes next.
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode, like Write, so contents compare byte for byte.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clears all the write bits on the host file; the tests expect the phone's calls to show this as
// FILE_ATTRIBUTE_READONLY.
void MakeReadOnly(const fs::path& path) { ::chmod(path.c_str(), 0444); }

DWORD Error() { return GetLastError(); }

class FileApiTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the device's folders already exist. The
    // names are mixed on purpose: two cases of the same extension, a folder that looks like a
    // sound file, and a symbolic link that matches *.wav but that the calls must treat as absent.
    FileApiTest() {
        Write(windows_ / "a.wav", "aaaaa");
        Write(windows_ / "B.WAV", "bb");
        Write(windows_ / "c.txt", "c");
        fs::create_directory(windows_ / "sub.wav");
        fs::create_symlink("a.wav", windows_ / "link.wav");
        // Taken last, so that handles opened while the device was set up are not counted as leaks.
        handlesBefore_ = platform::HandleTable::Instance().Count();
    }
    ~FileApiTest() override {
        EXPECT_EQ(platform::HandleTable::Instance().Count(), handlesBefore_) << "a handle leaked";
    }

    // Collects the names in the order the search yields them. A failed first call gives an empty
    // list, and the caller can read its reason from the last error; otherwise the search must end
    // with ERROR_NO_MORE_FILES.
    std::vector<std::u16string> FindAll(const char16_t* pattern) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            names.emplace_back(data.cFileName);
        } while (FindNextFileW(find, &data));
        // Checked before FindClose, which is another call that could change the last error.
        EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    testing_support::TempDevice device_;
    // Depends on device_, so it has to stay declared after it.
    fs::path windows_ = device_.fs() / "Windows";
    std::size_t handlesBefore_ = 0;
};

TEST_F(FileApiTest, FindMatchesWildcardsWithoutRegardToCase) {
    using Names = std::vector<std::u16string>;
    // The order is part of the expectation: B.WAV stands between a.wav and sub.wav, where plain
    // byte order would put the capital first. link.wav matches the pattern but is left out.
    EXPECT_EQ(FindAll(u"\\Windows\\*.wav"), (Names{u"a.wav", u"B.WAV", u"sub.wav"}));
    EXPECT_EQ(FindAll(u"\\WINDOWS\\*.WAV"), (Names{u"a.wav", u"B.WAV", u"sub.wav"}));
    // Forward slashes and a missing leading slash are accepted. The ? stands for one character, so
    // sub.wav does not match.
    EXPECT_EQ(FindAll(u"Windows/?.*"), (Names{u"a.wav", u"B.WAV", u"c.txt"}));
    // The further names come with the temporary device. There are no "." or ".." entries.
    EXPECT_EQ(FindAll(u"\\Windows\\*"), (Names{u"a.wav", u"B.WAV", u"c.txt", u"Profiles.exe",
                                               u"Start Menu", u"Startup", u"sub.wav"}));
    // A pattern without wildcards finds one entry and reports the name as stored, not as asked
    // for.
    EXPECT_EQ(FindAll(u"\\Windows\\b.wav"), (Names{u"B.WAV"}));
    // The root and a bare pattern give the same list: a relative path starts at the root.
    EXPECT_EQ(FindAll(u"\\*"), (Names{u"Program Files", u"Windows"}));
    EXPECT_EQ(FindAll(u"*"), (Names{u"Program Files", u"Windows"}));
}

TEST_F(FileApiTest, FindReportsAttributesAndSizes) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\Windows\\a.wav", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // The five bytes the fixture wrote to a.wav.
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // File times count 100 ns steps from 1601, so the high half is zero only for the first seven
    // minutes or so of that year; a nonzero one shows that the time was filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    // The handle is dead after the first close: closing it again or searching on with it fails
    // instead of reaching freed state.
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileW(find, &data));

    find = FindFirstFileW(u"\\Windows\\sub.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(find));
}

TEST_F(FileApiTest, FindFailures) {
    WIN32_FIND_DATAW data;
    struct Case {
        const char16_t* pattern;
        DWORD error;
    };
    // A missing last name gives ERROR_FILE_NOT_FOUND, while a missing folder, a file used as a
    // folder, or a climb above the root gives ERROR_PATH_NOT_FOUND. A trailing slash leaves no
    // name to find, and a colon makes the name itself invalid.
    for (const Case& c :
         {Case{u"\\Windows\\*.mp3", ERROR_FILE_NOT_FOUND},
          Case{u"\\Windows\\link.wav", ERROR_FILE_NOT_FOUND},
          Case{u"\\Windows\\", ERROR_FILE_NOT_FOUND}, Case{u"\\Missing\\*", ERROR_PATH_NOT_FOUND},
          Case{u"\\Windows\\c.txt\\*", ERROR_PATH_NOT_FOUND},
          Case{u"\\..\\*", ERROR_PATH_NOT_FOUND}, Case{u"\\Windows\\a:b", ERROR_INVALID_NAME}}) {
        // Without this a code left by the previous row could pass for this one's.
        SetLastError(0);
        EXPECT_EQ(FindFirstFileW(c.pattern, &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(Error(), c.error);
    }
    EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(u"*", nullptr), INVALID_HANDLE_VALUE);

    // A handle of another kind is not a search.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The refusal must also leave the event open, which the CloseHandle below confirms.
    EXPECT_FALSE(FindClose(event));
    EXPECT_FALSE(FindNextFileW(event, &data));
    EXPECT_TRUE(CloseHandle(event));
}

TEST_F(FileApiTest, AttributesOfFilesAndFolders) {
    Write(windows_ / "ro.txt", "r");
    MakeReadOnly(windows_ / "ro.txt");
    // Attributes are compared whole, so NORMAL must stand alone, and READONLY below must come
    // without it.
    EXPECT_EQ(GetFileAttributesW(u"\\windows\\A.WAV"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(u"\\Windows\\ro.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(u"\\Windows"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    // As in searches, the link counts as missing, and the error tells a missing file from a
    // missing folder.
    for (const Case& c : {Case{u"\\Windows\\none.wav", ERROR_FILE_NOT_FOUND},
                          Case{u"\\Windows\\link.wav", ERROR_FILE_NOT_FOUND},
                          Case{u"\\None\\a.wav", ERROR_PATH_NOT_FOUND},
                          Case{u"\\..\\device.toml", ERROR_PATH_NOT_FOUND}}) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(Error(), c.error);
    }
    EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileApiTest, CopyCreatesAndReplacesAsAsked) {
    // With TRUE the copy still succeeds here, as there is no target yet.
    ASSERT_TRUE(CopyFileW(u"\\Windows\\a.wav", u"\\Windows\\Startup\\Copy.wav", TRUE));
    EXPECT_EQ(Read(windows_ / "Startup" / "Copy.wav"), "aaaaa");

    // bFailIfExists keeps the target; without it the target is replaced, under its own name.
    SetLastError(0);
    EXPECT_FALSE(CopyFileW(u"\\Windows\\B.WAV", u"\\windows\\startup\\COPY.WAV", TRUE));
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Read(windows_ / "Startup" / "Copy.wav"), "aaaaa");
    ASSERT_TRUE(CopyFileW(u"\\Windows\\B.WAV", u"\\windows\\startup\\COPY.WAV", FALSE));
    EXPECT_EQ(Read(windows_ / "Startup" / "Copy.wav"), "bb");
    // A second file differing only in case would mean the target had been looked up by exact name.
    EXPECT_FALSE(fs::exists(windows_ / "Startup" / "COPY.WAV"));

    // The read-only attribute travels with the copy, as on the phone.
    MakeReadOnly(windows_ / "c.txt");
    ASSERT_TRUE(CopyFileW(u"\\Windows\\c.txt", u"\\Windows\\d.txt", FALSE));
    EXPECT_EQ(GetFileAttributesW(u"\\Windows\\d.txt"), FILE_ATTRIBUTE_READONLY);

    // Copies, including the refused one, must leave no temporary file behind anywhere on the
    // device.
    for (const auto& entry : fs::recursive_directory_iterator(device_.fs())) {
        EXPECT_EQ(entry.path().filename().string().find(".orlivan-tmp-"), std::string::npos);
    }
}

TEST_F(FileApiTest, CopyFailuresLeaveEverythingAsItWas) {
    Write(windows_ / "ro.txt", "keep");
    MakeReadOnly(windows_ / "ro.txt");
    struct Case {
        const char16_t* from;
        const char16_t* to;
        DWORD error;
    };
    // A folder as source or target, the root, and a read-only target are all denied. The same file
    // under another case is recognised as itself and gives 32; were it not, opening the target for
    // writing could empty the source.
    for (const Case& c : {
             Case{u"\\Windows\\none.wav", u"\\Windows\\x.wav", ERROR_FILE_NOT_FOUND},
             Case{u"\\Windows\\link.wav", u"\\Windows\\x.wav", ERROR_FILE_NOT_FOUND},
             Case{u"\\Windows\\Startup", u"\\Windows\\x", ERROR_ACCESS_DENIED},
             Case{u"\\Windows\\a.wav", u"\\None\\x.wav", ERROR_PATH_NOT_FOUND},
             Case{u"\\Windows\\a.wav", u"\\Windows\\Startup", ERROR_ACCESS_DENIED},
             Case{u"\\Windows\\a.wav", u"\\", ERROR_ACCESS_DENIED},
             Case{u"\\Windows\\a.wav", u"\\Windows\\ro.txt", ERROR_ACCESS_DENIED},
             Case{u"\\Windows\\a.wav", u"\\WINDOWS\\A.WAV", 32 /* ERROR_SHARING_VIOLATION */},
             Case{u"\\Windows\\a.wav", u"\\..\\out.wav", ERROR_PATH_NOT_FOUND},
         }) {
        SetLastError(0);
        // FALSE allows replacing, so no row fails merely because its target exists.
        EXPECT_FALSE(CopyFileW(c.from, c.to, FALSE));
        EXPECT_EQ(Error(), c.error);
    }
    // a.wav was source in most rows and also target in the one that copies it onto itself.
    EXPECT_EQ(Read(windows_ / "a.wav"), "aaaaa");
    EXPECT_EQ(Read(windows_ / "ro.txt"), "keep");
    EXPECT_FALSE(fs::exists(device_.root() / "out.wav"));
    EXPECT_FALSE(fs::exists(windows_ / "x.wav"));
    EXPECT_FALSE(CopyFileW(nullptr, u"\\x", FALSE));
}

TEST_F(FileApiTest, DeleteRemovesFilesOnly) {
    // Found despite the different case; the first row of the table then asks for it again and must
    // miss.
    ASSERT_TRUE(DeleteFileW(u"\\WINDOWS\\A.wav"));
    EXPECT_FALSE(fs::exists(windows_ / "a.wav"));
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    Write(windows_ / "ro.txt", "r");
    MakeReadOnly(windows_ / "ro.txt");
    for (const Case& c : {Case{u"\\Windows\\a.wav", ERROR_FILE_NOT_FOUND},
                          Case{u"\\None\\a.wav", ERROR_PATH_NOT_FOUND},
                          Case{u"\\Windows\\Startup", ERROR_ACCESS_DENIED},
                          Case{u"\\Windows\\ro.txt", ERROR_ACCESS_DENIED},
                          Case{u"\\Windows\\link.wav", ERROR_FILE_NOT_FOUND}}) {
        SetLastError(0);
        EXPECT_FALSE(DeleteFileW(c.path));
        EXPECT_EQ(Error(), c.error);
    }
    // The refused deletions must have left both the read-only file and the link in place.
    EXPECT_TRUE(fs::exists(windows_ / "ro.txt"));
    EXPECT_TRUE(fs::is_symlink(windows_ / "link.wav"));
}

TEST_F(FileApiTest, FoldersAreCreatedAndRemoved) {
    ASSERT_TRUE(CreateDirectoryW(u"\\Windows\\New", nullptr));
    EXPECT_TRUE(fs::is_directory(windows_ / "New"));
    // The parent is matched without regard to case and the trailing slash is ignored, so Deeper
    // lands in the existing New and not in a second folder called new.
    ASSERT_TRUE(CreateDirectoryW(u"\\windows\\new\\Deeper\\", nullptr));
    EXPECT_TRUE(fs::is_directory(windows_ / "New" / "Deeper"));

    struct Case {
        // Both lambdas below capture nothing and so convert to this pointer type, which lets one
        // table drive creation and removal.
        BOOL (*call)(const char16_t*);
        const char16_t* path;
        DWORD error;
    };
    const auto create = [](const char16_t* path) { return CreateDirectoryW(path, nullptr); };
    const auto remove = [](const char16_t* path) { return RemoveDirectoryW(path); };
    // Has to run while Deeper exists, since that is what makes New not empty. A file in the way
    // counts as already existing for creation, but as not a folder for removal.
    for (const Case& c : {
             Case{create, u"\\WINDOWS\\NEW", ERROR_ALREADY_EXISTS},
             Case{create, u"\\Windows\\a.wav", ERROR_ALREADY_EXISTS},
             Case{create, u"\\None\\New", ERROR_PATH_NOT_FOUND},
             Case{create, u"\\", ERROR_ALREADY_EXISTS},
             Case{create, u"\\..\\New", ERROR_PATH_NOT_FOUND},
             Case{remove, u"\\Windows\\New", ERROR_DIR_NOT_EMPTY},
             Case{remove, u"\\Windows\\a.wav", ERROR_DIRECTORY},
             Case{remove, u"\\Windows\\None", ERROR_FILE_NOT_FOUND},
             Case{remove, u"\\", ERROR_ACCESS_DENIED},
         }) {
        SetLastError(0);
        EXPECT_FALSE(c.call(c.path)) << std::string(c.path, c.path + 10);
        EXPECT_EQ(Error(), c.error);
    }
    EXPECT_FALSE(fs::exists(device_.root() / "New"));
    // Innermost first, as only an empty folder can be removed.
    ASSERT_TRUE(RemoveDirectoryW(u"\\Windows\\New\\Deeper"));
    ASSERT_TRUE(RemoveDirectoryW(u"\\Windows\\New"));
    EXPECT_FALSE(fs::exists(windows_ / "New"));
}

TEST_F(FileApiTest, ModuleFileNameOfTheProgramWithinTheBuffer) {
    const std::u16string program = u"\\Program Files\\鸣钟精灵\\Orlivan.exe";
    WCHAR buffer[MAX_PATH];
    // The returned length leaves out the terminator: 31 units here, each Chinese character being
    // one.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), program.size());
    EXPECT_EQ(std::u16string(buffer), program);
    // Null, the program's instance and GetModuleHandleW(nullptr) all stand for the program itself.
    EXPECT_EQ(GetModuleFileNameW(platform::ProgramInstance(), buffer, MAX_PATH), program.size());
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH), program.size());

    // Too small a buffer: the path is cut, terminated, and the length copied returned.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Ten units hold nine characters and the terminator at index 9, so index 10 must keep its
    // filler.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 10), 9u);
    EXPECT_EQ(std::u16string(buffer), program.substr(0, 9));
    EXPECT_EQ(buffer[10], u'#');
    const auto exact = static_cast<DWORD>(program.size());
    // The boundary: 32 units hold the whole path and return 31, while 31 units lose the last
    // character and return 30.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, exact + 1), exact);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, exact), exact - 1);
    // One unit has room for the terminator alone; with a size of 0 there is no room even for that.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 1), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 0), 0u);
    // A value that is no loaded module is refused with an error, not taken for the program.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), buffer, MAX_PATH), 0u);
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
