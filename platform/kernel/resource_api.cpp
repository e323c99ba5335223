// The resource functions over the registered bundles of the modules.
#include <algorithm>
#include <cstring>

#include "platform/kernel/resource_registry.h"
#include "winbase.h"
#include "winres.h"

namespace {

using platform::Resource;
using platform::ResourceBundle;
using platform::ResourceRegistry;

// The registered entry a handle stands for, or nullptr: handles are checked against the
// module's own table, so a stale or made-up handle is refused rather than read.
const Resource* EntryOf(HMODULE hModule, HRSRC hResInfo) {
    const ResourceBundle* bundle = ResourceRegistry::Instance().Find(hModule);
    if (bundle == nullptr || hResInfo == nullptr) return nullptr;
    for (const Resource& r : bundle->resources) {
        if (reinterpret_cast<const void*>(&r) == reinterpret_cast<const void*>(hResInfo)) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ResourceBundle* bundle = ResourceRegistry::Instance().Find(hInstance);
    const platform::StringResource* found =
        bundle == nullptr ? nullptr : platform::FindString(*bundle, uID);
    if (found == nullptr) {
        SetLastError(bundle == nullptr ? ERROR_RESOURCE_DATA_NOT_FOUND
                                       : ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    if (cchBufferMax == 0) {
        // The caller's buffer holds a pointer: it receives the string itself, read-only.
        const WCHAR* text = found == nullptr ? nullptr : found->text.data();
        std::memcpy(lpBuffer, &text, sizeof text);
        return found == nullptr ? 0 : static_cast<int>(found->text.size());
    }
    std::size_t count = 0;
    if (found != nullptr) {
        count = std::min(found->text.size(), static_cast<std::size_t>(cchBufferMax) - 1);
        std::copy_n(found->text.data(), count, lpBuffer);
    }
    lpBuffer[count] = 0;
    return static_cast<int>(count);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    const ResourceBundle* bundle = ResourceRegistry::Instance().Find(hModule);
    if (bundle == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Only numbered types and names exist in this platform's resources.
    if (lpType == nullptr || !IS_INTRESOURCE(lpType)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const WORD type = LOWORD(reinterpret_cast<ULONG_PTR>(lpType));
    const bool typeKnown = std::any_of(bundle->resources.begin(), bundle->resources.end(),
                                       [type](const Resource& r) { return r.type == type; });
    if (!typeKnown) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (lpName == nullptr || !IS_INTRESOURCE(lpName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const WORD id = LOWORD(reinterpret_cast<ULONG_PTR>(lpName));
    const Resource* entry = platform::FindResourceEntry(*bundle, type, id);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Resource*>(entry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const Resource* entry = EntryOf(hModule, hResInfo);
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The data is constant; the program only reads it, as it would read ROM on the phone.
    return const_cast<void*>(entry->data);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const Resource* entry = EntryOf(hModule, hResInfo);
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
