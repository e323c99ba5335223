/*
 * Checks string and binary resources that are registered per module as constant tables and read
 * through the Windows-style calls. Strings are copied or handed out by LoadStringW, while other
 * data goes from FindResourceW through LoadResource to LockResource. The fixture registers two
 * modules before each test and removes them afterwards, as the registry is shared by the process.
 * The tests also fix the error for each kind of failed lookup and the order a table must have.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/resource_registry.h"
#include "winbase.h"
#include "winres.h"

namespace {

using platform::Resource;
using platform::ResourceBundle;
using platform::StringResource;

// Ids must rise from entry to entry, or registration is refused. The gaps are used too: id 2
// serves as a missing string, while id 7 exists but is empty.
constexpr StringResource kStrings[] = {
    {1, u"鸣钟精灵"}, {5, u"Orlivan"}, {7, u""}, {40036, u"%sSound\\Orlivan.wav"}, {40099, u"a|b"},
};

constexpr DLGITEMTEMPLATE kItems[] = {
    {.style = 0x50000000u,
     .x = 4,
     .y = 6,
     .cx = 100,
     .cy = 12,
     .id = 1045,
     .windowClass = u"Static",
     .title = u"静态"},
};
// The dialog points at its items instead of containing them, and cdit has to match the length of
// kItems.
constexpr DLGTEMPLATE kDialog = {.style = 0x80C80040u,
                                 .cx = 108,
                                 .cy = 119,
                                 .pointSize = 9,
                                 .typeface = u"System",
                                 .items = kItems,
                                 .cdit = 1};
constexpr BYTE kData[] = {1, 2, 3, 4, 5};

// Ordered by type first and by id within a type, which is why 104 may come after 134. The entry of
// type 4 lets a test ask for a type that exists with an id that it lacks.
constexpr Resource kResources[] = {
    {4, 7, kData, 1},
    {5, 134, &kDialog, sizeof kDialog},
    {10, 104, kData, sizeof kData},
};

// Registration is given the address of this bundle, and LockResource hands back the address of
// kDialog itself, so the tables must live as long as they are registered.
constexpr ResourceBundle kBundle{kStrings, kResources};
constexpr StringResource kOtherStrings[] = {{1, u"other"}};
constexpr ResourceBundle kOther{kOtherStrings, {}};

// Module handles of our own making; the registry only compares them.
HINSTANCE FakeModule(std::uintptr_t n) { return reinterpret_cast<HINSTANCE>(n); }

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: a null module means the first one registered, and a test below
        // expects that to be kModule.
        ASSERT_TRUE(platform::RegisterModuleResources(kModule, &kBundle));
        ASSERT_TRUE(platform::RegisterModuleResources(kOtherModule, &kOther));
    }
    void TearDown() override {
        // A module that already has a bundle is refused a second one, so without this the next
        // test's SetUp would fail.
        platform::UnregisterModuleResources(kModule);
        platform::UnregisterModuleResources(kOtherModule);
    }

    const HINSTANCE kModule = FakeModule(0x5000);
    const HINSTANCE kOtherModule = FakeModule(0x6000);
};

TEST_F(ResourcesTest, LoadStringCopiesAtMostTheBufferLessOne) {
    struct Case {
        UINT id;
        // Counts the terminator. With room for 4, the four-character text is cut to 3 characters
        // and a NUL; with room for 1 just the NUL is written.
        int room;
        int result;
        std::u16string text;
    } cases[] = {
        {1, 512, 4, u"鸣钟精灵"}, {1, 5, 4, u"鸣钟精灵"}, {1, 4, 3, u"鸣钟精"},
        {1, 1, 0, u""},           {5, 3, 2, u"Or"},       {40036, 512, 19, u"%sSound\\Orlivan.wav"},
        {40099, 16, 3, u"a|b"},  // the '|' is the program's to replace
    };
    for (const auto& c : cases) {
        WCHAR buffer[600];
        // The filler makes a write past the terminator visible. The buffer is larger than any room
        // given, so the check stays inside it.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(kModule, c.id, buffer, c.room), c.result) << c.id << "/" << c.room;
        EXPECT_EQ(std::u16string(buffer), c.text);
        EXPECT_EQ(buffer[c.result + 1], u'#') << "wrote past the terminator";
    }
}

TEST_F(ResourcesTest, LoadStringWithNoRoomHandsOutTheStringItself) {
    const WCHAR* text = nullptr;
    // With a room of 0 the buffer argument is taken as the address of a pointer, which receives
    // the location of the stored text.
    const int length = LoadStringW(kModule, 40036, reinterpret_cast<LPWSTR>(&text), 0);
    EXPECT_EQ(length, 19);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 19), u"%sSound\\Orlivan.wav");
    // The returned 19 leaves out the terminator, which follows the text in the table.
    EXPECT_EQ(text[19], 0);
}

TEST_F(ResourcesTest, MissingStringsAndBadArguments) {
    WCHAR buffer[8] = {u'x', u'y'};
    SetLastError(0);
    EXPECT_EQ(LoadStringW(kModule, 2, buffer, 8), 0);
    // A failed lookup still empties the buffer, so a caller that ignores the result does not read
    // old text.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    // An empty text is there but has no characters.
    buffer[0] = u'x';
    // The result is 0 here as for a missing string, so the length alone cannot tell the two apart.
    EXPECT_EQ(LoadStringW(kModule, 7, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);

    // A module without registered resources gives a different error from a known module that lacks
    // the id.
    EXPECT_EQ(LoadStringW(FakeModule(0x7000), 1, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    // A null buffer is an error when the room is not 0.
    EXPECT_EQ(LoadStringW(kModule, 1, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadStringW(kModule, 1, buffer, -1), 0);

    // Starts as a non-null pointer to show that a failed lookup sets it to null and does not leave
    // it as it was.
    const WCHAR* text = u"stale";
    EXPECT_EQ(LoadStringW(kModule, 2, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

TEST_F(ResourcesTest, EachModuleHasItsOwnTableAndNullIsTheFirstRegistered) {
    WCHAR buffer[16];
    EXPECT_EQ(LoadStringW(kOtherModule, 1, buffer, 16), 5);
    EXPECT_EQ(std::u16string(buffer), u"other");
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 16), 4);
    EXPECT_EQ(std::u16string(buffer), u"鸣钟精灵");
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(134), RT_DIALOG), nullptr);
}

TEST_F(ResourcesTest, FindLoadLockAndSizeADialog) {
    HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(134), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(kModule, found);
    ASSERT_NE(loaded, nullptr);
    const auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    // The pointer is that of the registered object, so nothing was copied on the way.
    ASSERT_EQ(dialog, &kDialog);
    EXPECT_EQ(dialog->cdit, 1);
    EXPECT_EQ(std::u16string(dialog->items[0].windowClass), u"Static");
    // The size is the one stored in the table and covers the template alone, not the items it
    // points to.
    EXPECT_EQ(SizeofResource(kModule, found), sizeof(DLGTEMPLATE));
    // FreeResource returns zero for success, so FALSE is the good result here.
    EXPECT_FALSE(FreeResource(loaded));

    HRSRC bar = FindResourceW(kModule, MAKEINTRESOURCEW(104), RT_RCDATA);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SizeofResource(kModule, bar), 5u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(kModule, bar)), kData, 5), 0);
}

TEST_F(ResourcesTest, LookupsThatFindNothing) {
    struct Case {
        LPCWSTR name;
        LPCWSTR type;
        // A type with no entry in the module gives ERROR_RESOURCE_TYPE_NOT_FOUND; a known type
        // without that name gives ERROR_RESOURCE_NAME_NOT_FOUND. RT_STRING falls under the first,
        // because the strings are in a table of their own that FindResourceW does not search.
        DWORD error;
    } cases[] = {
        {MAKEINTRESOURCEW(135), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEW(134), RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},  // right id, wrong type
        {MAKEINTRESOURCEW(134), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {u"MAINDLG", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEW(134), u"DIALOG", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEW(1), RT_STRING, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(kModule, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(FindResourceW(kOtherModule, MAKEINTRESOURCEW(134), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceW(FakeModule(0x7000), MAKEINTRESOURCEW(134), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST_F(ResourcesTest, AHandleOfAnotherModuleOrOfNothingIsRefused) {
    HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(134), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    // The handle is valid, but it belongs to an entry of kModule, so it must be refused together
    // with another module.
    EXPECT_EQ(LoadResource(kOtherModule, found), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(kOtherModule, found), 0u);
    // The address of a local variable matches no entry of the module, so it must be refused as a
    // handle.
    int unrelated = 0;
    EXPECT_EQ(LoadResource(kModule, reinterpret_cast<HRSRC>(&unrelated)), nullptr);
    EXPECT_EQ(LoadResource(kModule, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ResourcesTest, RegistrationRefusesDisorderAndASecondBundle) {
    constexpr StringResource unordered[] = {{5, u"b"}, {1, u"a"}};
    constexpr StringResource repeated[] = {{1, u"a"}, {1, u"b"}};
    // The type falls from 5 to 4 although the id rises from 1 to 9, so the type has to decide
    // first. The repeated id above shows that equal string ids are refused as well.
    constexpr Resource unorderedResources[] = {{5, 1, kData, 1}, {4, 9, kData, 1}};
    const ResourceBundle bad1{unordered, {}};
    const ResourceBundle bad2{repeated, {}};
    const ResourceBundle bad3{{}, unorderedResources};
    EXPECT_FALSE(platform::RegisterModuleResources(FakeModule(0x8000), &bad1));
    EXPECT_FALSE(platform::RegisterModuleResources(FakeModule(0x8000), &bad2));
    EXPECT_FALSE(platform::RegisterModuleResources(FakeModule(0x8000), &bad3));
    EXPECT_FALSE(platform::RegisterModuleResources(FakeModule(0x8000), nullptr));
    // The bundle itself is good; it is refused because SetUp has already given kModule one.
    EXPECT_FALSE(platform::RegisterModuleResources(kModule, &kOther));
    WCHAR buffer[8];
    // Id 1 is present in two of the refused bundles, so finding nothing shows that a refusal
    // leaves no part of the table behind.
    EXPECT_EQ(LoadStringW(FakeModule(0x8000), 1, buffer, 8), 0);
}

}  // namespace
