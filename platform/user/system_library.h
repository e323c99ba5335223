#pragma once

namespace platform {

// Makes the phone's system library "coredll.dll" known to LoadLibraryW once, with the
// entry points programs look up in it by name: "UnregisterFunc1" and "AllKeys".
void EnsureSystemLibrary();

}  // namespace platform
