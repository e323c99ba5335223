#pragma once

#include <cstdint>

#include "tapi.h"

namespace platform {

// A line application's or an open line's handle is its number in the line service.
inline DWORD LineAppId(HLINEAPP app) {
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(app));
}
inline HLINEAPP LineAppHandle(DWORD id) {
    return reinterpret_cast<HLINEAPP>(static_cast<std::uintptr_t>(id));
}
inline DWORD LineId(HLINE line) {
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(line));
}
inline HLINE LineHandle(DWORD id) {
    return reinterpret_cast<HLINE>(static_cast<std::uintptr_t>(id));
}

}  // namespace platform
