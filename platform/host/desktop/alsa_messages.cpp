#include "platform/host/desktop/alsa_messages.h"

#include <dlfcn.h>

namespace platform {
namespace {

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void SilenceAlsaMessages() {
    // SDL opens the same library by the same name, so the handler set here is the one its
    // calls see. The library stays loaded for the life of the process, as SDL keeps it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(DropMessage);
}

}  // namespace platform
