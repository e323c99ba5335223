// The file functions of the phone over its folder fs/: each maps its phone paths with
// LookUpPhonePath and acts on the host file it names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fileapi.h"
#include "platform/kernel/file_name_match.h"
#include "platform/kernel/file_search.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/host_temp_file.h"
#include "platform/kernel/host_write.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/shortcut_file.h"
#include "winbase.h"

#ifndef ERROR_SHARING_VIOLATION
// Defined here only when the headers lack it; CopyFileW reports it when source and target are the
// same file.
#define ERROR_SHARING_VIOLATION 32L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif

namespace {

using platform::LookUpPhonePath;
using platform::PhonePathLookup;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Translates a host errno into the phone's error code. ENOENT becomes a path error, so
// GetFileAttributesW and DeleteFileW set ERROR_FILE_NOT_FOUND themselves when their lstat fails.
DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        // Takes in whatever is not listed, such as the ELOOP that open gives for a link under
        // O_NOFOLLOW.
        default:
            return ERROR_ACCESS_DENIED;
    }
}

// The owner's write bit alone stands for the phone's read-only attribute.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

DWORD AttributesOf(const struct stat& st) {
    // A folder reports the directory attribute alone, even when its write bit is clear.
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// 100-nanosecond intervals since 1601-01-01, the phone's file time.
FILETIME FileTimeOf(const struct timespec& time) {
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    // The Unix epoch, 0 seconds, becomes 11644473600 * 10000000 = 116444736000000000 ticks.
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000 +
        time.tv_nsec / 100;
    // A time before 1601 is negative and would wrap to a huge unsigned value, so it is held at 0.
    const auto value = static_cast<std::uint64_t>(std::max<std::int64_t>(ticks, 0));
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return result;
}

// Needs a name shorter than cFileName, since it is copied without a check and then terminated;
// FindFirstFileW drops longer names beforehand.
WIN32_FIND_DATAW FindDataOf(const struct stat& st, std::u16string_view name) {
    WIN32_FIND_DATAW data;
    data.dwFileAttributes = AttributesOf(st);
    // The host's st_ctim is the last change of the inode, not its creation, so the last write time
    // is used for both.
    data.ftCreationTime = FileTimeOf(st.st_mtim);
    data.ftLastAccessTime = FileTimeOf(st.st_atim);
    data.ftLastWriteTime = FileTimeOf(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        // A file of 5 GiB, 5368709120 bytes, gives high 1 and low 1073741824.
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
    std::copy(name.begin(), name.end(), data.cFileName);
    data.cFileName[name.size()] = 0;
    return data;
}

// Owns one host descriptor, so that each early return of CopyHostFile closes it. A negative one,
// from a failed open, is left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting a failure to write the last data back.
    bool Close() {
        const int fd = fd_;
        // Forgotten before closing, so that the destructor cannot close the same number again once
        // it may belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

// Copies from the current offsets until read returns 0. A short read is not the end: the loop
// writes what came and asks again.
bool CopyContents(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (platform::WriteWhole(to, std::string_view(buffer, static_cast<std::size_t>(got))) != 0)
            return false;
    }
}

// Copies into a temporary file beside the target and only then gives it the target's
// name, so that a failed copy never leaves a damaged target behind.
BOOL CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to,
                  bool replace) {
    // A link as the last part of the path is refused, not followed. The checks below look at the
    // open descriptor, so they concern the very file that is then copied.
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return Fail(ErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);

    // It has to be in the target's own folder, because rename and link work only within one file
    // system.
    std::string temp = platform::HostTempPattern(to.parent_path());
    FileDescriptor out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0) return Fail(ErrorFromErrno(errno));
    int error = 0;
    if (!CopyContents(in.get(), out.get())) error = errno;
    // mkostemp creates the file with mode 0600, so the source's permission bits are put on it
    // here; a read-only source thus gives a read-only copy.
    if (error == 0 && ::fchmod(out.get(), st.st_mode & 0777) != 0) error = errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Set after the contents, since each write would move the modification time again.
    if (error == 0 && ::futimens(out.get(), times) != 0) error = errno;
    // Closed before the file gets its final name, so that an error in writing the last data still
    // stops the copy.
    if (!out.Close() && error == 0) error = errno;
    if (error == 0) {
        // rename replaces an existing target in one step. link fails with EEXIST when the name is
        // taken, which keeps the no-replace rule even if the target appeared after CopyFileW
        // looked.
        if (replace) {
            if (::rename(temp.c_str(), to.c_str()) != 0) error = errno;
        } else if (::link(temp.c_str(), to.c_str()) != 0) {
            error = errno;
        }
    }
    // After link the file has two names and the temporary one must go; after rename it is already
    // gone.
    const bool linked = error == 0 && !replace;
    if (error != 0 || linked) ::unlink(temp.c_str());
    // Tested first, because ErrorFromErrno would turn it into ERROR_ALREADY_EXISTS.
    if (error == EEXIST) return Fail(ERROR_FILE_EXISTS);
    if (error != 0) return Fail(ErrorFromErrno(error));
    return TRUE;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const PhonePathLookup file = LookUpPhonePath(lpFileName);
    struct stat st {};
    if (file.error != 0) {
        SetLastError(file.error);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The file may have gone since the lookup. lstat describes a link itself and does not follow
    // it.
    if (::lstat(file.host.c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const PhonePathLookup from = LookUpPhonePath(lpExistingFileName);
    if (from.error != 0) return Fail(from.error);
    if (from.isDirectory) return Fail(ERROR_ACCESS_DENIED);
    const PhonePathLookup to = LookUpPhonePath(lpNewFileName);
    if (to.isRoot) return Fail(ERROR_ACCESS_DENIED);
    // A target that is not found is the usual case: its host path is still used below to create
    // the file.
    if (to.error != 0 && to.error != ERROR_FILE_NOT_FOUND) return Fail(to.error);
    if (to.error == 0) {
        struct stat fromStat {};
        struct stat toStat {};
        if (to.isDirectory) return Fail(ERROR_ACCESS_DENIED);
        if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
        if (::lstat(from.host.c_str(), &fromStat) == 0 && ::lstat(to.host.c_str(), &toStat) == 0) {
            // Device and inode tell whether two paths are one file, however they are spelled. With
            // bFailIfExists set, such a copy has already ended as ERROR_FILE_EXISTS.
            if (fromStat.st_dev == toStat.st_dev && fromStat.st_ino == toStat.st_ino) {
                return Fail(ERROR_SHARING_VIOLATION);
            }
            // rename asks for write access to the folder, not to the file it replaces, so a
            // read-only target must be refused here.
            if (IsReadOnly(toStat)) return Fail(ERROR_ACCESS_DENIED);
        }
    }
    return CopyHostFile(from.host, to.host, bFailIfExists == FALSE);
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    if (lpFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const PhonePathLookup file = LookUpPhonePath(lpFileName);
    if (file.error != 0) return Fail(file.error);
    if (file.isDirectory) return Fail(ERROR_ACCESS_DENIED);
    struct stat st {};
    if (::lstat(file.host.c_str(), &st) != 0) return Fail(ERROR_FILE_NOT_FOUND);
    // unlink does not look at the file's own write bit either, so the attribute is enforced here.
    if (IsReadOnly(st)) return Fail(ERROR_ACCESS_DENIED);
    const bool shortcut = platform::IsShortcutName(lpFileName);
    std::optional<std::u16string> target;
    // The target is read while the file still exists, but the event is logged only once the file
    // is gone.
    if (shortcut) {
        if (const auto contents = platform::ReadShortcutFile(file.host))
            target = platform::ShortcutFileTarget(*contents);
    }
    if (::unlink(file.host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
    if (shortcut) platform::LogShortcutEvent("delete", lpFileName, target);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    if (lpPathName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const PhonePathLookup folder = LookUpPhonePath(lpPathName);
    // Only "not found" lets the folder be made: success means that a file or folder has the name,
    // and other errors are passed on.
    if (folder.error == 0) return Fail(ERROR_ALREADY_EXISTS);
    if (folder.error != ERROR_FILE_NOT_FOUND) return Fail(folder.error);
    if (::mkdir(folder.host.c_str(), 0777) != 0) return Fail(ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    if (lpPathName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const PhonePathLookup folder = LookUpPhonePath(lpPathName);
    if (folder.error != 0) return Fail(folder.error);
    if (folder.isRoot) return Fail(ERROR_ACCESS_DENIED);
    if (!folder.isDirectory) return Fail(ERROR_DIRECTORY);
    // rmdir takes only an empty folder; ENOTEMPTY comes back as ERROR_DIR_NOT_EMPTY.
    if (::rmdir(folder.host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
    return TRUE;
}

// Collects all matches at once, returns the first and keeps the list behind the handle, so later
// changes to the folder do not disturb FindNextFileW.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::u16string_view path(lpFileName);
    if (path.size() >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    // "\Windows\*.exe" is cut at 8 into the folder "\Windows" and the pattern "*.exe"; "*.exe"
    // alone searches the root.
    const std::size_t cut = path.find_last_of(u"\\/");
    // The folder without the separator before the pattern: "\Windows\c.txt\*" names no folder.
    const std::u16string_view folderPath = cut == std::u16string_view::npos || cut == 0
                                               ? std::u16string_view(u"\\")
                                               : path.substr(0, cut);
    const std::u16string_view pattern =
        cut == std::u16string_view::npos ? path : path.substr(cut + 1);

    // Each wildcard becomes a letter so that the name check judges only the other characters:
    // "*.t?t" is tested as "a.tat".
    std::u16string plain(pattern);
    std::replace_if(
        plain.begin(), plain.end(), [](char16_t c) { return c == u'*' || c == u'?'; }, u'a');
    if (!pattern.empty() && !platform::IsValidPhoneName(plain)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const PhonePathLookup folder = LookUpPhonePath(folderPath);
    if (folder.error != 0 || !folder.isDirectory) {
        SetLastError(folder.error == ERROR_INVALID_NAME ? ERROR_INVALID_NAME
                                                        : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::vector<WIN32_FIND_DATAW> entries;
    // A path that ends in a separator has an empty pattern, so it matches nothing and ends as
    // ERROR_FILE_NOT_FOUND.
    if (!pattern.empty()) {
        if (DIR* dir = ::opendir(folder.host.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const auto name = platform::PhoneNameOfHostEntry(entry->d_name);
                if (!name || name->size() >= static_cast<std::size_t>(MAX_PATH)) continue;
                if (!platform::FileNameMatches(pattern, *name)) continue;
                struct stat st {};
                if (::lstat((folder.host / entry->d_name).c_str(), &st) != 0) continue;
                // Links, sockets and other special files of the host are not shown to the phone.
                if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
                entries.push_back(FindDataOf(st, *name));
            }
            ::closedir(dir);
        }
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir follows the host's own order, so the entries are sorted without regard to case; the
    // exact spelling decides between names that differ only in case.
    std::sort(entries.begin(), entries.end(),
              [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
                  const std::u16string_view x(a.cFileName);
                  const std::u16string_view y(b.cFileName);
                  const auto folded = [](std::u16string_view s) {
                      std::u16string out(s);
                      for (char16_t& c : out) c = platform::FoldFileNameChar(c);
                      return out;
                  };
                  const auto fx = folded(x);
                  const auto fy = folded(y);
                  return fx != fy ? fx < fy : x < y;
              });

    // The list is not empty here, so the first Next has a value to give.
    auto search = std::make_shared<platform::FileSearch>(std::move(entries));
    *lpFindFileData = *search->Next();
    return platform::HandleTable::Instance().Add(std::move(search));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    const auto search = platform::HandleTable::Instance().GetAs<platform::FileSearch>(hFindFile);
    if (!search) return Fail(ERROR_INVALID_HANDLE);
    if (lpFindFileData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const auto next = search->Next();
    // The position stays at the end, so further calls fail in the same way.
    if (!next) return Fail(ERROR_NO_MORE_FILES);
    *lpFindFileData = *next;
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    auto& handles = platform::HandleTable::Instance();
    // The type is checked first, so that a handle to another kind of object is not closed here.
    // Remove can still fail if another thread closed it in between.
    if (!handles.GetAs<platform::FileSearch>(hFindFile) || !handles.Remove(hFindFile)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return TRUE;
}
