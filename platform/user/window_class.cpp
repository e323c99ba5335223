/*
 * Keeps the process's window classes in a map from lower-case name to shared, read-only
 * description. Registration checks and copies the caller's structure before taking the lock, then
 * adds it under a new atom. Lookups accept a name or an atom and return shared ownership, so a
 * description outlives its removal for whoever still holds it. FindLocked expects the lock to be
 * held already; the public methods take it.
 */
#include "platform/user/window_class.h"

namespace platform {

ClassTable& ClassTable::Instance() {
    static ClassTable* table = new ClassTable;  // outlives every window, at exit too
    return *table;
}

std::u16string ClassTable::Key(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& c : key) {
        // Folds A to Z alone, exactly as SameName does; the two must agree on which names are
        // equal.
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return key;
}

ATOM ClassTable::Register(const WNDCLASSW& description, DWORD& error) {
    if (description.lpszClassName == nullptr || IS_INTRESOURCE(description.lpszClassName) ||
        description.lpszClassName[0] == 0 || description.lpfnWndProc == nullptr ||
        description.cbClsExtra < 0 || description.cbWndExtra < 0) {
        error = ERROR_INVALID_PARAMETER;
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = description.lpszClassName;
    cls->style = description.style;
    cls->proc = description.lpfnWndProc;
    cls->classExtra = description.cbClsExtra;
    cls->windowExtra = description.cbWndExtra;
    cls->instance = description.hInstance;
    cls->icon = description.hIcon;
    cls->cursor = description.hCursor;
    cls->background = description.hbrBackground;
    if (description.lpszMenuName != nullptr && !IS_INTRESOURCE(description.lpszMenuName))
        cls->menuName = description.lpszMenuName;
    std::lock_guard guard(lock_);
    const std::u16string key = Key(cls->name);
    if (byName_.count(key) != 0) {
        error = ERROR_CLASS_ALREADY_EXISTS;
        return 0;
    }
    // Taken after the duplicate check, so a refused registration uses up no atom.
    cls->atom = nextAtom_++;
    byName_[key] = cls;
    return cls->atom;
}

std::shared_ptr<const WindowClass> ClassTable::FindLocked(LPCWSTR nameOrAtom) const {
    if (nameOrAtom == nullptr) return nullptr;
    if (IS_INTRESOURCE(nameOrAtom)) {
        // An atom travels in the pointer's value and must not be dereferenced. The map is keyed by
        // name, so atoms are searched one by one.
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        for (const auto& [key, cls] : byName_) {
            if (cls->atom == atom) return cls;
        }
        return nullptr;
    }
    auto it = byName_.find(Key(nameOrAtom));
    return it == byName_.end() ? nullptr : it->second;
}

bool ClassTable::Unregister(LPCWSTR nameOrAtom) {
    std::lock_guard guard(lock_);
    // Calls FindLocked and not Find, which would lock the same non-recursive mutex again.
    auto cls = FindLocked(nameOrAtom);
    if (!cls) return false;
    byName_.erase(Key(cls->name));
    return true;
}

std::shared_ptr<const WindowClass> ClassTable::Find(LPCWSTR nameOrAtom) const {
    std::lock_guard guard(lock_);
    return FindLocked(nameOrAtom);
}

std::size_t ClassTable::Count() const {
    std::lock_guard guard(lock_);
    return byName_.size();
}

}  // namespace platform
