/*
 * Translates phone paths to host paths under the device's fs folder, and back. LookUpPhonePath
 * checks the text, splits it into names and walks down from the root, with FindEntry supplying the
 * spelling on disk at each step. ResolvePhonePath and ResolveNewPhonePath differ in which of its
 * results they accept. PhonePathOf goes the other way by text alone and shares
 * PhoneNameOfHostEntry with the folder scan, so both apply the same rule for hidden names.
 */
#include "platform/kernel/phone_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/kernel/device_paths.h"
#include "platform/kernel/file_name_match.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

enum class EntryKind { None, File, Directory };

// Only plain files and folders exist for the phone; links, pipes and devices do not.
EntryKind KindOf(const std::filesystem::path& path) {
    struct stat st {};
    // lstat describes a link itself, not its target, so a link ends up as None; stat would follow
    // it, possibly out of fs/.
    if (::lstat(path.c_str(), &st) != 0) return EntryKind::None;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return EntryKind::None;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The entry of `folder` that `name` names: its own spelling first, else the one that
// equals it without regard to case (the first in byte order, should the host hold two).
std::optional<std::string> FindEntry(const std::filesystem::path& folder, std::u16string_view name,
                                     const std::string& utf8Name) {
    // This shortcut bypasses PhoneNameOfHostEntry, so it has to test for the temporary prefix
    // itself.
    if (utf8Name.rfind(kHostTempPrefix, 0) != 0 && KindOf(folder / utf8Name) != EntryKind::None) {
        return utf8Name;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view hostName(entry->d_name);
        const auto phoneName = PhoneNameOfHostEntry(hostName);
        if (!phoneName || !FileNamesEqual(*phoneName, name)) continue;
        // readdir gives no fixed order, so keeping the smallest name makes the choice repeatable:
        // with "README" and "ReadMe" on disk, "readme" finds "README", since 'E' sorts before 'e'.
        if (found && hostName >= *found) continue;
        // A link that matches is passed over here, so it cannot displace a plain file that matches
        // too.
        if (KindOf(folder / std::string(hostName)) == EntryKind::None) continue;
        found = std::string(hostName);
    }
    ::closedir(dir);
    return found;
}

// Leaves `host` empty. A missing last name does not go through here, because its caller still
// needs the host path.
PhonePathLookup Failure(DWORD error) {
    PhonePathLookup result;
    result.error = error;
    return result;
}

}  // namespace

bool IsValidPhoneName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c < 0x20) return false;
        switch (c) {
            case u'\\':
            case u'/':
            case u':':
            case u'*':
            case u'?':
            case u'"':
            case u'<':
            case u'>':
            case u'|':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::optional<std::u16string> PhoneNameOfHostEntry(std::string_view hostName) {
    if (hostName.rfind(kHostTempPrefix, 0) == 0) return std::nullopt;
    auto name = Utf8ToUtf16(hostName);
    if (!name || !IsValidPhoneName(*name)) return std::nullopt;
    return name;
}

PhonePathLookup LookUpPhonePath(std::u16string_view phonePath) {
    const std::filesystem::path& root = GetDevicePaths().fs;
    if (root.empty() || phonePath.empty()) return Failure(ERROR_PATH_NOT_FOUND);
    // Tested on the whole text first, so a NUL gives ERROR_INVALID_NAME even if the path is also
    // too long or climbs above the root.
    if (phonePath.find(u'\0') != std::u16string_view::npos) return Failure(ERROR_INVALID_NAME);
    if (phonePath.size() >= static_cast<std::size_t>(MAX_PATH)) {
        return Failure(ERROR_FILENAME_EXCED_RANGE);
    }

    // Split into names; "." stays, ".." goes up, and never above the root.
    std::vector<std::u16string_view> names;
    std::size_t start = 0;
    while (start <= phonePath.size()) {
        std::size_t end = start;
        while (end < phonePath.size() && !IsSeparator(phonePath[end])) ++end;
        const std::u16string_view name = phonePath.substr(start, end - start);
        // ".." works on the text alone: "\Windows\..\Temp" pushes Windows, pops it and leaves
        // Temp, without checking that Windows exists. Empty names from leading or doubled
        // separators are dropped.
        if (name == u"..") {
            if (names.empty()) return Failure(ERROR_PATH_NOT_FOUND);
            names.pop_back();
        } else if (!name.empty() && name != u".") {
            if (!IsValidPhoneName(name)) return Failure(ERROR_INVALID_NAME);
            names.push_back(name);
        }
        start = end + 1;
    }
    // The split loses a final separator, so it is remembered here. back() needs the non-empty path
    // ensured at the top.
    const bool trailingSeparator = IsSeparator(phonePath.back());

    PhonePathLookup result;
    result.host = root;
    result.isDirectory = true;
    result.isRoot = names.empty();
    if (result.isRoot) {
        if (KindOf(root) != EntryKind::Directory) return Failure(ERROR_PATH_NOT_FOUND);
        return result;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const auto utf8 = Utf16ToUtf8(names[i]);
        if (!utf8) return Failure(ERROR_INVALID_NAME);
        const auto entry = FindEntry(result.host, names[i], *utf8);
        if (!entry) {
            if (!last) return Failure(ERROR_PATH_NOT_FOUND);
            // `host` gets the caller's spelling, as there is none on disk. This return comes
            // before the trailing separator check, so "\New\" still reports a missing last name,
            // not an invalid one.
            result.error = ERROR_FILE_NOT_FOUND;
            result.host /= *utf8;
            result.isDirectory = false;
            return result;
        }
        result.host /= *entry;
        const EntryKind kind = KindOf(result.host);
        result.isDirectory = kind == EntryKind::Directory;
        // Catches a file used as a folder, as in "\a.txt\b".
        if (!last && !result.isDirectory) return Failure(ERROR_PATH_NOT_FOUND);
    }
    // "file.txt\" names a folder that a file cannot be.
    if (trailingSeparator && !result.isDirectory) return Failure(ERROR_INVALID_NAME);
    return result;
}

std::optional<std::filesystem::path> ResolvePhonePath(std::u16string_view phonePath) {
    PhonePathLookup lookup = LookUpPhonePath(phonePath);
    if (lookup.error != 0) return std::nullopt;
    return std::move(lookup.host);
}

std::optional<std::filesystem::path> ResolveNewPhonePath(std::u16string_view phonePath) {
    PhonePathLookup lookup = LookUpPhonePath(phonePath);
    if (lookup.isRoot) return std::nullopt;
    if (lookup.error != 0 && lookup.error != ERROR_FILE_NOT_FOUND) return std::nullopt;
    // A name the phone cannot see may still be taken on the host, by a link that a writer
    // would follow out of fs/: such a name cannot be created either.
    struct stat st {};
    // Only a missing name needs this test, since a found one has already passed KindOf. lstat also
    // sees a link whose target is gone.
    if (lookup.error != 0 && ::lstat(lookup.host.c_str(), &st) == 0) return std::nullopt;
    return std::move(lookup.host);
}

std::optional<std::u16string> PhonePathOf(const std::filesystem::path& hostPath) {
    const std::filesystem::path& root = GetDevicePaths().fs;
    if (root.empty()) return std::nullopt;
    // With root /d/fs, /d/fs/Windows/Startup becomes Windows/Startup, while /d/logs becomes
    // ../logs and is refused in the loop. The disk is not consulted, so links are not resolved.
    const std::filesystem::path relative =
        hostPath.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty()) return std::nullopt;
    std::u16string phonePath;
    for (const auto& part : relative) {
        const std::string name = part.string();
        if (name == "..") return std::nullopt;
        if (name.empty() || name == ".") continue;
        const auto phoneName = PhoneNameOfHostEntry(name);
        if (!phoneName) return std::nullopt;
        phonePath += u'\\';
        phonePath += *phoneName;
    }
    // The root itself is relative to itself as ".", which the loop skips.
    if (phonePath.empty()) phonePath = u"\\";
    return phonePath;
}

}  // namespace platform
