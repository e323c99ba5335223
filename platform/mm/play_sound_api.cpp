// PlaySoundW over SystemSound.
#include <string>

#include "mmsystem.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/utf_convert.h"
#include "platform/mm/system_sound.h"

namespace {

// A bare name is a sound of the system folder; ".wav" is added to a name without extension.
std::u16string FullSoundPath(std::u16string name) {
    const std::size_t slash = name.find_last_of(u"\\/");
    if (name.find(u'.', slash == std::u16string::npos ? 0 : slash + 1) == std::u16string::npos)
        name += u".wav";
    if (slash == std::u16string::npos) return u"\\Windows\\" + name;
    if (name[0] != u'\\' && name[0] != u'/') return u"\\" + name;
    return name;
}

void LogSound(const std::u16string* path) {
    nlohmann::ordered_json fields;
    fields["file"] = path != nullptr ? nlohmann::ordered_json(platform::ToUtf8(*path))
                                     : nlohmann::ordered_json(nullptr);
    platform::LogEvent("sound", fields);
}

}  // namespace

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    (void)hmod;  // sounds from resources are not supported
    platform::SystemSound& sound = platform::SystemSound::Instance();
    if (pszSound == nullptr) {
        LogSound(nullptr);
        sound.Stop();
        return TRUE;
    }
    const std::u16string path = FullSoundPath(pszSound);
    LogSound(&path);
    if ((fdwSound & (SND_MEMORY | SND_ALIAS)) != 0 || path.size() >= MAX_PATH) {
        // Neither sounds in memory nor the registry's sound aliases are kept by this phone.
        if ((fdwSound & SND_NODEFAULT) == 0) {
            platform::SystemSound::Request request;
            request.async = (fdwSound & SND_ASYNC) != 0;
            return sound.Play(u"", request) ? TRUE : FALSE;
        }
        return FALSE;
    }
    platform::SystemSound::Request request;
    request.async = (fdwSound & SND_ASYNC) != 0;
    request.loop = (fdwSound & SND_LOOP) != 0;
    request.noStop = (fdwSound & SND_NOSTOP) != 0;
    request.noDefault = (fdwSound & SND_NODEFAULT) != 0;
    return sound.Play(path, request) ? TRUE : FALSE;
}
