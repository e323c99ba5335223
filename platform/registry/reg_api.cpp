// The registry functions of the API: argument checks and handles over RegistryKey and
// RegistryStore.
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/registry/key_handle_table.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_session.h"
#include "winreg.h"

namespace {

using platform::KeyHandleTable;
using platform::RegistryError;
using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistrySession;
using platform::RegistryStore;
using platform::RegistryValue;

// Several registry errors share one Win32 code, so the caller of the API can't tell them apart: an
// empty path part and a key that lies too deep both arrive as ERROR_BAD_PATHNAME.
LONG ToWin32(RegistryError error) {
    switch (error) {
        case RegistryError::None:
            return ERROR_SUCCESS;
        case RegistryError::NotFound:
            return ERROR_FILE_NOT_FOUND;
        case RegistryError::NoMoreItems:
            return ERROR_NO_MORE_ITEMS;
        case RegistryError::KeyDeleted:
            return ERROR_KEY_DELETED;
        case RegistryError::BadPath:
        case RegistryError::TooDeep:
            return ERROR_BAD_PATHNAME;
        case RegistryError::InvalidName:
            return ERROR_INVALID_PARAMETER;
        case RegistryError::AccessDenied:
            return ERROR_ACCESS_DENIED;
        case RegistryError::CantOpen:
            return ERROR_CANTOPEN;
        case RegistryError::Unreadable:
            return ERROR_BADDB;
        case RegistryError::ReadFailed:
            return ERROR_CANTREAD;
        case RegistryError::WriteFailed:
            return ERROR_CANTWRITE;
    }
    // Reached for a value outside the enumeration, since the cases above return.
    return ERROR_GEN_FAILURE;
}

// Tells the four predefined handles from table handles. *root is written on a match and left alone
// otherwise, so callers must look at the result first.
bool RootOf(HKEY hKey, RegistryRoot* root) {
    switch (reinterpret_cast<ULONG_PTR>(hKey)) {
        case 0x80000000u:
            *root = RegistryRoot::ClassesRoot;
            return true;
        case 0x80000001u:
            *root = RegistryRoot::CurrentUser;
            return true;
        case 0x80000002u:
            *root = RegistryRoot::LocalMachine;
            return true;
        case 0x80000003u:
            *root = RegistryRoot::Users;
            return true;
        default:
            return false;
    }
}

// The open key behind a handle: a root key is opened for the length of the call.
LONG Resolve(HKEY hKey, std::shared_ptr<RegistryKey>* key) {
    // Both kinds of handle end as a RegistryKey, so the API functions need no special case for
    // roots. The shared pointer keeps the key object alive for the call even if another thread
    // closes the handle meanwhile.
    RegistryRoot root{};
    if (RootOf(hKey, &root)) {
        RegistryError error = RegistryError::None;
        std::shared_ptr<RegistryStore> store = RegistrySession::Instance().Store(&error);
        // Without an open store a root handle has nothing to stand for; the reason the registry
        // failed to open becomes the result of the API call.
        if (store == nullptr) return ToWin32(error);
        // A predefined key is never closed: what it writes is committed at once.
        *key = std::make_shared<RegistryKey>(std::move(store), RegistryStore::RootId(root), true);
        return ERROR_SUCCESS;
    }
    *key = KeyHandleTable::Instance().Get(hKey);
    return *key == nullptr ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
}

// Null and "" mean the same from here on: as a value name the unnamed value, as a path the key
// itself, because the store splits an empty path into no parts.
std::u16string_view Text(LPCWSTR text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

// Shared body of the create and open calls. Each success makes a new RegistryKey with its own
// pending writes, so two handles on one key don't see each other's changes until a flush.
// *phkResult is cleared before the handle is looked at, so a failure leaves it null, and the
// disposition is written on success alone.
LONG OpenOrCreate(HKEY hKey, LPCWSTR lpSubKey, bool create, PHKEY phkResult,
                  LPDWORD lpdwDisposition) {
    if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::shared_ptr<RegistryKey> parent;
    const LONG status = Resolve(hKey, &parent);
    if (status != ERROR_SUCCESS) return status;
    platform::RegistryKeyId id = 0;
    bool created = false;
    const RegistryError error =
        create ? parent->store().CreateKey(parent->id(), Text(lpSubKey), &id, &created)
               : parent->store().OpenKey(parent->id(), Text(lpSubKey), &id);
    // On failure no handle has been added to the table yet, so there is nothing to undo.
    if (error != RegistryError::None) return ToWin32(error);
    *phkResult =
        KeyHandleTable::Instance().Add(std::make_shared<RegistryKey>(parent->shared_store(), id));
    if (lpdwDisposition != nullptr) {
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
}

// Copies a value's data by the size protocol of RegQueryValueExW.
LONG CopyData(const RegistryValue& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpType != nullptr) *lpType = value.type;
    // Without a size pointer the caller learns the type and nothing else.
    if (lpcbData == nullptr) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (lpData != nullptr) {
        // With 12 bytes of data and a buffer of 8, nothing is copied, *lpcbData becomes 12 and the
        // caller gets ERROR_MORE_DATA. A null lpData with a size pointer skips this test and
        // succeeds with 12, which is how a caller asks for the size.
        if (*lpcbData < needed) {
            *lpcbData = needed;
            return ERROR_MORE_DATA;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (needed > 0) std::memcpy(lpData, value.data.data(), needed);
    }
    *lpcbData = needed;
    return ERROR_SUCCESS;
}

// Copies a name with its terminator into a buffer of *lpcch characters.
LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD lpcch) {
    // The terminator needs room too. A name of 5 characters fails in a buffer of 5 and reports 6;
    // in a buffer of 6 it is copied and reports 5, so the count includes the terminator on failure
    // and leaves it out on success.
    if (*lpcch <= name.size()) {
        *lpcch = static_cast<DWORD>(name.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *lpcch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

// The reserved, class, options, access and security arguments have no effect here. If the key
// exists it is opened, and the disposition tells which happened.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*Reserved*/, LPWSTR /*lpClass*/,
                     DWORD /*dwOptions*/, REGSAM /*samDesired*/,
                     LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
    return OpenOrCreate(hKey, lpSubKey, true, phkResult, lpdwDisposition);
}

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*ulOptions*/, REGSAM /*samDesired*/,
                   PHKEY phkResult) {
    return OpenOrCreate(hKey, lpSubKey, false, phkResult, nullptr);
}

// The handle leaves the table before the flush, so it is invalid afterwards even when the commit
// fails and its error is returned. A program that wants to try a commit again has to call
// RegFlushKey while the handle is still open. Root handles succeed without any work.
LONG RegCloseKey(HKEY hKey) {
    RegistryRoot root{};
    if (RootOf(hKey, &root)) return ERROR_SUCCESS;
    const std::shared_ptr<RegistryKey> key = KeyHandleTable::Instance().Remove(hKey);
    if (key == nullptr) return ERROR_INVALID_HANDLE;
    return ToWin32(key->Flush());
}

LONG RegFlushKey(HKEY hKey) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    // For a root handle Resolve has just made a write-through key with nothing pending, so this
    // succeeds without a transaction.
    return ToWin32(key->Flush());
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    // The handle is resolved before the arguments are checked, so a call with both wrong reports
    // the handle.
    if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    const RegistryError error = key->GetValue(Text(lpValueName), &value);
    if (error != RegistryError::None) return ToWin32(error);
    return CopyData(value, lpType, lpData, lpcbData);
}

// On a handle from the table success means the value is pending, and a disk error can surface as
// late as the flush or close. On a root handle the value is committed before the call returns.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD /*Reserved*/, DWORD dwType,
                    const BYTE* lpData, DWORD cbData) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    if (lpData == nullptr && cbData != 0) return ERROR_INVALID_PARAMETER;
    // A null pointer with size 0 is allowed and stores an empty value.
    const std::span<const std::uint8_t> data(lpData, lpData == nullptr ? 0 : cbData);
    return ToWin32(key->SetValue(Text(lpValueName), dwType, data));
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    return ToWin32(key->DeleteValue(Text(lpValueName)));
}

// Goes to the store directly, so the deletion is committed at once and doesn't wait for a flush of
// hKey. The subkey goes with its whole subtree, and handles still open on those keys then report
// ERROR_KEY_DELETED.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    return ToWin32(key->store().DeleteKey(key->id(), Text(lpSubKey)));
}

// Callers count dwIndex up from 0 until ERROR_NO_MORE_ITEMS. Each call looks up the position
// afresh, so creating or deleting a subkey between calls can shift the later ones.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                   LPDWORD /*lpReserved*/, LPWSTR lpClass, LPDWORD lpcchClass,
                   LPFILETIME lpftLastWriteTime) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    if (lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
    std::u16string name;
    const RegistryError error = key->SubkeyAt(dwIndex, &name);
    if (error != RegistryError::None) return ToWin32(error);
    const LONG copied = CopyName(name, lpName, lpcchName);
    if (copied != ERROR_SUCCESS) return copied;
    // Keys carry no class and no write time.
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = 0;
    if (lpcchClass != nullptr) *lpcchClass = 0;
    if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    std::shared_ptr<RegistryKey> key;
    const LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    if (lpValueName == nullptr || lpcchValueName == nullptr) return ERROR_INVALID_PARAMETER;
    if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    const RegistryError error = key->ValueAt(dwIndex, &value);
    if (error != RegistryError::None) return ToWin32(error);
    // Name first, then data: if the name doesn't fit, type and data stay untouched. If only the
    // data doesn't fit, *lpcchValueName already holds the length without terminator, so the caller
    // must set it to the buffer size again before retrying.
    const LONG copied = CopyName(value.name, lpValueName, lpcchValueName);
    if (copied != ERROR_SUCCESS) return copied;
    return CopyData(value, lpType, lpData, lpcbData);
}
