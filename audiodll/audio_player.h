#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "audiodll/audio_decoder.h"
#include "mmsystem.h"
#include "wintypes.h"

namespace audiodll {

// One player of the library: the file it has open, decoded, and the wave stream it plays on.
// Its calls come from the program's window thread; the end of a file is reported from the
// wave device's thread, by posting UM_AUDIO_NOTIFY to the player's window.
class AudioPlayer {
public:
    explicit AudioPlayer(DWORD handle) : handle_(handle) {}
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void SetWindow(HWND hwnd);
    // Opens `phonePath` in place of the file open before. True when it can be played; a file
    // that cannot is still open, and playing it ends at once.
    bool Open(std::u16string phonePath);
    bool Play();
    DWORD Status();
    bool Stop();
    bool Close();

private:
    static void WaveCallback(HWAVEOUT hwo, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                             DWORD_PTR param2);
    void Finished(DWORD_PTR serial);
    // Reports the end of the file now. Not under lock_.
    void Ended(HWND hwnd, const std::u16string& file) const;
    // Stops and closes the wave stream, if any. Not under lock_: its callbacks take it.
    void ReleaseStream();
    void Log(const char* action, const std::u16string* file) const;

    const DWORD handle_;

    // Guarded by lock_: read by the wave device's thread.
    std::mutex lock_;
    HWND hwnd_ = nullptr;
    bool playing_ = false;
    std::uint64_t serial_ = 0;  // the play that is current; an end of another is stale

    // The window thread's own.
    bool opened_ = false;
    std::u16string file_;
    std::optional<DecodedAudio> audio_;
    HWAVEOUT wave_ = nullptr;
    WAVEHDR header_{};
};

}  // namespace audiodll
