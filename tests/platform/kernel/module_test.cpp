/*
 * Checks loading of modules through the Windows-style calls, using a real shared library copied
 * into a temporary device as Test.dll. A load yields a handle, the handle yields exports by name,
 * and frees must balance loads before the module goes away. The tests also fix where a name is
 * looked for, which error each kind of failure sets, and how built-in modules and the program's
 * own module differ from loaded ones.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "libloaderapi.h"
#include "platform/kernel/module_registry.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"
#include "winbase.h"

namespace {

namespace fs = std::filesystem;
using AddFunction = int (*)(int, int);

// Function pointers of any type pass through void (*)() without a cast-function-type warning.
template <class F>
F As(FARPROC proc) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}
// The reverse of As, for handing out a typed function as a FARPROC or comparing it with a
// looked-up one.
template <class F>
FARPROC AsFarProc(F function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

DWORD Error() { return GetLastError(); }

// Gives each test its own device with Test.dll in the program folder, and fails a test that ends
// with more or fewer loaded modules than it began with.
class ModuleTest : public ::testing::Test {
protected:
    ModuleTest() {
        // Members are initialised before the constructor body runs, so device_ and its folders
        // already exist here.
        fs::copy_file(ORLIVAN_TEST_MODULE, device_.programFolder() / "Test.dll");
        // A baseline rather than an assumed zero, so a test answers just for the modules it loaded
        // itself.
        loadedBefore_ = platform::ModuleRegistry::Instance().LoadedCount();
    }
    ~ModuleTest() override {
        EXPECT_EQ(platform::ModuleRegistry::Instance().LoadedCount(), loadedBefore_)
            << "a module was not freed";
    }

    testing_support::TempDevice device_;
    std::size_t loadedBefore_ = 0;
};

TEST_F(ModuleTest, LoadsFromTheProgramFolderAndBindsByName) {
    HMODULE module = LoadLibraryW(u"Test.dll");
    ASSERT_NE(module, nullptr);
    const auto add = As<AddFunction>(GetProcAddressW(module, u"OrlivanTestAdd"));
    ASSERT_NE(add, nullptr);
    // Calling the function shows that the pointer leads to working code, beyond being non-null.
    EXPECT_EQ(add(2, 3), 5);

    WCHAR path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\鸣钟精灵\\Test.dll");
    // Finds the module without regard to case and takes no reference: the frees below balance the
    // LoadLibraryW calls alone.
    EXPECT_EQ(GetModuleHandleW(u"TEST.DLL"), module);

    // The same file again, by another spelling, is the same module, counted twice.
    EXPECT_EQ(LoadLibraryW(u"test"), module);
    EXPECT_EQ(LoadLibraryW(u"\\Program Files\\鸣钟精灵\\TEST.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    // Three loads less two frees leave one reference, so exports are still found. The next free
    // drops the count to zero.
    EXPECT_NE(GetProcAddressW(module, u"OrlivanTestAdd"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));

    // Freed for good: the handle names nothing, and a new load gets a new handle.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddressW(module, u"OrlivanTestAdd"), nullptr);
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetModuleHandleW(u"Test.dll"), nullptr);
    HMODULE again = LoadLibraryW(u"Test.dll");
    EXPECT_NE(again, nullptr);
    // A fresh handle value keeps a stale copy of the old one from naming the new load by accident.
    EXPECT_NE(again, module);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(ModuleTest, OnlyTheModulesOwnExportsAreFound) {
    HMODULE module = LoadLibraryW(u"Test.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddressW(module, u"OrlivanTestAllocates"), nullptr);
    // The C library's functions are no exports of this module, though a plain dlsym on its handle
    // would also search the libraries it depends on. Export names are case-sensitive, unlike
    // module names, so the lower-case spelling must fail too.
    for (const char16_t* name : {u"malloc", u"free", u"orlivantestadd", u"Missing", u""}) {
        // Clears the error left by the previous round, which would otherwise satisfy the check
        // below even if this call set nothing.
        SetLastError(0);
        EXPECT_EQ(GetProcAddressW(module, name), nullptr);
        EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    // This argument is the number 1 carried in a pointer, not a string. It must be recognised
    // before anything reads characters through it.
    EXPECT_EQ(GetProcAddressW(module, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(GetProcAddressW(platform::ProgramInstance(), u"WinMain"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, LooksNowhereButThePhonesFiles) {
    // Not in the system folder, not in the current directory, not on the host's paths.
    fs::copy_file(ORLIVAN_TEST_MODULE, device_.fs() / "Windows" / "Elsewhere.dll");
    testing_support::TempDir current;
    fs::copy_file(ORLIVAN_TEST_MODULE, current.path() / "Cwd.dll");
    // The working directory belongs to the whole process, so it is saved here and put back after
    // the loop, before the temporary folder is removed and other tests run.
    const fs::path before = fs::current_path();
    fs::current_path(current.path());
    const std::string host = ORLIVAN_TEST_MODULE;
    // Widens the path byte by byte, which gives the right UTF-16 text for an ASCII path.
    const std::u16string hostPath(host.begin(), host.end());
    for (const std::u16string& name :
         {std::u16string(u"Elsewhere.dll"), std::u16string(u"Cwd.dll"), hostPath,
          std::u16string(u"libc.so.6"), std::u16string(u"..\\..\\Test.dll"),
          std::u16string(u"Missing.dll"), std::u16string(u"")}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
        EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    fs::current_path(before);

    // A phone path names a module anywhere on the phone.
    HMODULE module = LoadLibraryW(u"\\Windows\\Elsewhere.dll");
    EXPECT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, WhatIsNoLibraryFailsCleanly) {
    const fs::path folder = device_.programFolder();
    std::ofstream(folder / "Text.dll") << "not a library\n";
    std::ifstream whole(ORLIVAN_TEST_MODULE, std::ios::binary);
    // The first 200 bytes are those of a real library, so a check of the file's opening alone
    // would not be enough to reject it.
    std::string head(200, '\0');
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(folder / "Truncated.dll", std::ios::binary) << head;
    std::ofstream(folder / "Empty.dll");
    fs::create_directory(folder / "Folder.dll");
    // The link leads to a loadable library, so the failure expected below comes from its being a
    // link.
    fs::create_symlink(ORLIVAN_TEST_MODULE, folder / "Link.dll");
    struct Case {
        const char16_t* name;
        DWORD error;
    };
    // The two errors tell apart what was found: a regular file that cannot be loaded is a bad
    // format, while a folder or a link counts as no module at all.
    for (const Case& c :
         {Case{u"Text.dll", ERROR_BAD_FORMAT}, Case{u"Truncated.dll", ERROR_BAD_FORMAT},
          Case{u"Empty.dll", ERROR_BAD_FORMAT}, Case{u"Folder.dll", ERROR_MOD_NOT_FOUND},
          Case{u"Link.dll", ERROR_MOD_NOT_FOUND}}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name), nullptr);
        EXPECT_EQ(Error(), c.error);
    }
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

int BuiltinAnswer() { return 42; }

// The lookup that a built-in module supplies in place of a library file. Returning null for an
// unknown name is what becomes ERROR_PROC_NOT_FOUND in the test below.
FARPROC LookUpBuiltin(std::string_view name) {
    if (name == "Answer") return AsFarProc(&BuiltinAnswer);
    return nullptr;
}

TEST_F(ModuleTest, BuiltinModulesAreFoundByName) {
    // Registration alone does not make a handle; the test gets one through LoadLibraryW as for a
    // file, with case and the missing extension treated alike.
    platform::RegisterBuiltinModule(u"testcore.dll", &LookUpBuiltin);
    HMODULE module = LoadLibraryW(u"TestCore.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryW(u"testcore"), module);
    EXPECT_EQ(GetModuleHandleW(u"TESTCORE.dll"), module);
    const auto answer = As<int (*)()>(GetProcAddressW(module, u"Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddressW(module, u"Question"), nullptr);
    EXPECT_EQ(Error(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    WCHAR path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
    // The path uses the registered spelling, not the one passed to LoadLibraryW, and the test puts
    // no such file in the Windows folder.
    EXPECT_EQ(std::u16string(path), u"\\Windows\\testcore.dll");
    // Built-in modules stay for the life of the process.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    // Two loads and two frees would have unloaded a module from a file; here the same function is
    // still found.
    EXPECT_EQ(GetProcAddressW(module, u"Answer"), AsFarProc(&BuiltinAnswer));
}

TEST(ProgramInstance, IsTheModuleOfTheProgram) {
    EXPECT_NE(platform::ProgramInstance(), nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), platform::ProgramInstance());
    // Succeeds without a matching load.
    EXPECT_TRUE(FreeLibrary(platform::ProgramInstance()));
    EXPECT_EQ(GetModuleHandleW(u"NoSuchModule.dll"), nullptr);
}

}  // namespace
