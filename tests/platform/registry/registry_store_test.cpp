/*
 * Exercises the registry store directly on its database file, without the Win32 calls: which files
 * it accepts, which it refuses and what remains after a refused change. The tests of bad files
 * write or alter the bytes on disk and then compare the answers and the file's content before and
 * after. A store that built such a file is closed first, so that the bytes read back are complete
 * and no connection is working on them. The other store tests apply keys and batches and use
 * OpenKey to see what was really kept. The last test needs no store and covers the conversion and
 * case folding of names.
 */
#include "platform/registry/registry_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/registry/registry_text.h"
#include "registry_fixture.h"

namespace {

using platform::RegistryBatch;
using platform::RegistryError;
using platform::RegistryKeyId;
using platform::RegistryRoot;
using platform::RegistryStore;

const RegistryKeyId kUser = RegistryStore::RootId(RegistryRoot::CurrentUser);

// The data is four bytes with the lowest first, so low = 1 gives 01 00 00 00.
platform::RegistryValue Dword(std::u16string name, std::uint8_t low) {
    return {std::move(name), 4, {low, 0, 0, 0}};
}

class RegistryStoreTest : public RegistryTest {
protected:
    // A failed opening is recorded with EXPECT, since GoogleTest's ASSERT macros cannot be used in
    // a function that returns a value. The caller then holds a null pointer.
    std::shared_ptr<RegistryStore> OpenStore() {
        std::string error;
        auto store = RegistryStore::Open(db(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // The refusal of Check and Open, which must agree and leave the file as it was.
    std::string Refusal() {
        // The bytes are taken before Check and Open, so a write by either one shows in the
        // comparison below.
        const std::vector<char> before = ReadFile(db());
        const auto checked = RegistryStore::Check(db());
        std::string opened;
        RegistryError code = RegistryError::None;
        EXPECT_EQ(RegistryStore::Open(db(), &opened, &code), nullptr);
        EXPECT_EQ(code, RegistryError::Unreadable);
        // An empty result from Check means acceptance. The substitute text turns that into a
        // readable mismatch instead of reading an empty optional.
        EXPECT_EQ(checked.value_or("(accepted)"), opened);
        EXPECT_EQ(ReadFile(db()), before) << "a refused registry is never written";
        return opened;
    }
};

TEST_F(RegistryStoreTest, CheckAcceptsAMissingOrSoundRegistryAndCreatesNothing) {
    EXPECT_EQ(RegistryStore::Check(db()), std::nullopt);
    // SQLite creates a missing file when it opens one for writing by default; a mere check must
    // not do so.
    EXPECT_FALSE(std::filesystem::exists(db()));
    // Opening creates a sound registry, and dropping the only pointer closes it before the second
    // check.
    OpenStore().reset();
    EXPECT_EQ(RegistryStore::Check(db()), std::nullopt);
}

TEST_F(RegistryStoreTest, GarbageIsNotADatabase) {
    WriteFile(db(), {'g', 'a', 'r', 'b', 'a', 'g', 'e', '\n', '\0', '\x7f', 'x', 'x',
                     'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',  'x',  'x',    'x', 'x'});
    // The words after the path are SQLite's own message for a file that is not a database.
    EXPECT_EQ(Refusal(), db().string() + ": file is not a database");
    WriteFile(db(), {'S', 'Q', 'L'});  // too short to be one either
    EXPECT_EQ(Refusal(), db().string() + ": file is not a database");
}

TEST_F(RegistryStoreTest, ADamagedRegistryIsRefused) {
    {
        auto store = OpenStore();
        RegistryBatch batch;
        // The two letters make fifty distinct names: 0 gives Vaa, 27 gives Vbb.
        for (std::uint8_t i = 0; i < 50; ++i) {
            batch.SetValue(
                kUser, u"SoftWare\\Orlivan",
                Dword(u"V" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26),
                      i));
        }
        ASSERT_EQ(store->Apply(batch), RegistryError::None);
    }
    // The header survives; the pages behind it do not.
    std::vector<char> bytes = ReadFile(db());
    // There must be content beyond the first 4096 bytes for the damage to reach more than the
    // start of the file.
    ASSERT_GT(bytes.size(), 4096u);
    // SQLite's file header takes the first 100 bytes, so the damage starts behind it. The filler
    // changes with the offset: byte 100 becomes 0xA5 ^ 0x64 = 0xC1.
    for (std::size_t i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    WriteFile(db(), bytes);
    const std::string refusal = Refusal();
    // rfind from position 0 tests for a prefix. Only the path is fixed here, because the rest
    // depends on where the reading fails.
    EXPECT_EQ(refusal.rfind(db().string() + ": ", 0), 0u) << refusal;
}

// A damaged index passes SQLite's quick check: the thorough check at power-on and in the
// registry tool must refuse it all the same.
TEST_F(RegistryStoreTest, ADamagedIndexIsRefusedByTheCheck) {
    {
        auto store = OpenStore();
        RegistryBatch batch;
        for (const char16_t* name : {u"Alpha", u"BravoQQ", u"Charlie"})
            batch.SetValue(kUser, u"SoftWare\\Orlivan", Dword(name, 1));
        ASSERT_EQ(store->Apply(batch), RegistryError::None);
    }
    // The folded name stands in the table's row and in the index; the index comes later in
    // the file. "BRAVOQR" still sorts where "BRAVOQQ" did, so only the full check sees it.
    std::vector<char> bytes = ReadFile(db());
    const std::string fold = "BRAVOQQ";
    // find_end yields the last occurrence, the one in the index.
    const auto last = std::find_end(bytes.begin(), bytes.end(), fold.begin(), fold.end());
    ASSERT_NE(last, bytes.end());
    // The name must occur at least twice; with a single hit the change would strike the table's
    // row. Replacing the last Q (offset 6) keeps the length, so nothing else in the page moves.
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), fold.begin(), fold.end()), last);
    *(last + 6) = 'R';
    WriteFile(db(), bytes);
    // Refusal is not used here, because it demands the same answer from Open as from Check.
    EXPECT_EQ(RegistryStore::Check(db()).value_or("(accepted)"),
              db().string() + ": database disk image is malformed");
    EXPECT_EQ(ReadFile(db()), bytes);
}

TEST_F(RegistryStoreTest, NoKeyLiesDeeperThanTheBound) {
    auto store = OpenStore();
    // Builds a path of that many levels: 3 gives k\k\k.
    const auto chain = [](std::size_t levels) {
        std::u16string path;
        for (std::size_t i = 0; i < levels; ++i) path += i == 0 ? u"k" : u"\\k";
        return path;
    };
    const std::size_t bound = RegistryStore::kMaxKeyDepth;
    RegistryKeyId key = 0;
    bool created = false;
    EXPECT_EQ(store->CreateKey(kUser, chain(bound + 1), &key, &created), RegistryError::TooDeep);
    // The refused path was one level too long, yet not even its first level may remain.
    EXPECT_EQ(store->OpenKey(kUser, u"k", &key), RegistryError::NotFound);
    ASSERT_EQ(store->CreateKey(kUser, chain(bound - 10), &key, &created), RegistryError::None);
    // Below an opened key the bound counts from the root, not from the key.
    RegistryKeyId deep = 0;
    // The key lies at bound - 10, so eleven more levels would end at bound + 1. Ten more, tried
    // further down, end exactly at the bound and are allowed.
    EXPECT_EQ(store->CreateKey(key, chain(11), &deep, &created), RegistryError::TooDeep);
    RegistryBatch batch;
    // A batch creates missing keys on the way to a value, so it has to keep the same bound.
    batch.SetValue(key, chain(11), Dword(u"X", 1));
    EXPECT_EQ(store->Apply(batch), RegistryError::TooDeep);
    ASSERT_EQ(store->CreateKey(key, chain(10), &deep, &created), RegistryError::None);
    EXPECT_TRUE(created);
    // Opening an existing key needs no new level.
    EXPECT_EQ(store->CreateKey(kUser, chain(bound), &key, &created), RegistryError::None);
    // The full path from the root leads to the same id as the path in two parts.
    EXPECT_EQ(key, deep);
    EXPECT_FALSE(created);
}

TEST_F(RegistryStoreTest, AnotherProgramsDatabaseIsNotOurs) {
    sqlite3* other = nullptr;
    // This is a sound SQLite file, so the refusal must come from what it contains and not from
    // damage.
    ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(text); INSERT INTO notes VALUES('x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(Refusal(), db().string() + ": not a registry database");
}

TEST_F(RegistryStoreTest, ABatchIsAllOrNothing) {
    auto store = OpenStore();
    RegistryBatch bad;
    bad.SetValue(kUser, u"SoftWare\\Orlivan", Dword(u"0Mode", 1));
    bad.CreateKey(kUser, u"ControlPanel\\Owner");
    // The doubled backslash leaves an empty level in the path. The bad step stands last, so two
    // valid steps precede it and must be undone.
    bad.SetValue(kUser, u"Bad\\\\Path", Dword(u"X", 1));
    EXPECT_EQ(store->Apply(bad), RegistryError::BadPath);
    RegistryKeyId key = 0;
    EXPECT_EQ(store->OpenKey(kUser, u"SoftWare", &key), RegistryError::NotFound);
    EXPECT_EQ(store->OpenKey(kUser, u"ControlPanel", &key), RegistryError::NotFound);

    RegistryBatch good = bad;
    // The fresh batch replaces the copied steps; if the bad path were still among them, Apply
    // would fail again.
    good = RegistryBatch();
    good.SetValue(kUser, u"SoftWare\\Orlivan", Dword(u"0Mode", 1));
    good.DeleteValue(kUser, u"SoftWare\\Orlivan", u"absent is fine");
    good.DeleteKey(kUser, u"Absent\\Too");
    EXPECT_EQ(store->Apply(good), RegistryError::None);
    // The lookup ignores case. The id it returns is kept for the batch further down.
    ASSERT_EQ(store->OpenKey(kUser, u"software\\ORLIVAN", &key), RegistryError::None);

    // A batch against a key that is gone changes nothing at all.
    ASSERT_EQ(store->DeleteKey(kUser, u"SoftWare"), RegistryError::None);
    RegistryBatch late;
    late.SetValue(kUser, u"Elsewhere", Dword(u"A", 1));
    // An empty path means the key itself. The step before it is valid and must still leave no
    // trace.
    late.SetValue(key, u"", Dword(u"B", 1));
    EXPECT_EQ(store->Apply(late), RegistryError::KeyDeleted);
    EXPECT_EQ(store->OpenKey(kUser, u"Elsewhere", &key), RegistryError::NotFound);
}

TEST(RegistryText, NamesSurviveTheDatabaseEncodingAndFoldByUnicodeCase) {
    // The lone surrogates have no standard UTF-8 form but must come back unchanged. The name with
    // a zero inside is given its length of 10, since a literal alone would end at the zero.
    const std::u16string names[] = {u"plain",
                                    u"鸣钟精灵",
                                    u"😀 outside the basic plane",
                                    std::u16string(1, u'\xD800'),
                                    std::u16string(u"lone \xDC00 low"),
                                    std::u16string(u"nul\0inside", 10),
                                    u""};
    for (const auto& name : names) {
        EXPECT_EQ(platform::regtext::FromUtf8(platform::regtext::ToUtf8(name)), name);
    }
    // Folding keeps the length: ß has no single capital in simple case mapping and stays, while ÿ
    // becomes Ÿ.
    EXPECT_EQ(platform::regtext::Fold(u"SoftWare äöü éç ßÿ дж ω"), u"SOFTWARE ÄÖÜ ÉÇ ßŸ ДЖ Ω");
    // Each bad byte gives one replacement character: FF never occurs in UTF-8, and C3 lacks the
    // byte that should follow.
    EXPECT_EQ(platform::regtext::FromUtf8("\xff\xc3"), u"\uFFFD\uFFFD");
    EXPECT_EQ(platform::regtext::FromUtf8("\xc0\xaf"), u"\uFFFD\uFFFD") << "overlong";
}

}  // namespace
