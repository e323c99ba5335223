/*
 * Plays one decoded sound at a time on a waveOut stream and reports its end. Open decodes the
 * whole file into memory; Play opens the stream when there is none and hands it the samples as a
 * single buffer. When the device returns that buffer, the callback leads through Finished to
 * Ended, which posts to the window if one is set. Each play has a number, and Stop and
 * ReleaseStream advance it under lock_ before they reset the device, so a buffer forced back is
 * not taken for a finished sound.
 */
#include "audiodll/audio_player.h"

#include <vector>

#include "audiodll/audiodll.h"
#include "audiodll/phone_file.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/utf_convert.h"
#include "winuser.h"

namespace audiodll {

namespace {

// Samples are interleaved and two bytes each: stereo at 44100 gives a block of 4 bytes and 176400
// bytes a second.
WAVEFORMATEX FormatOf(const DecodedAudio& audio) {
    WAVEFORMATEX wfx;
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(audio.channels);
    wfx.nSamplesPerSec = static_cast<DWORD>(audio.rate);
    wfx.wBitsPerSample = 16;
    wfx.nBlockAlign = static_cast<WORD>(audio.channels * 2);
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
    return wfx;
}

}  // namespace

// Close is enough, because wave_ is open only while opened_ is true.
AudioPlayer::~AudioPlayer() { Close(); }

void AudioPlayer::Log(const char* action, const std::u16string* file) const {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    fields["player"] = handle_;
    fields["file"] = file != nullptr ? nlohmann::ordered_json(platform::ToUtf8(*file))
                                     : nlohmann::ordered_json(nullptr);
    platform::LogEvent("audio", fields);
}

void AudioPlayer::SetWindow(HWND hwnd) {
    std::lock_guard guard(lock_);
    hwnd_ = hwnd;
}

void AudioPlayer::ReleaseStream() {
    if (wave_ == nullptr) return;
    {
        std::lock_guard guard(lock_);
        playing_ = false;
        ++serial_;
    }
    // The reset comes first: a header still queued cannot be unprepared, nor its device closed.
    waveOutReset(wave_);
    waveOutUnprepareHeader(wave_, &header_, sizeof header_);
    waveOutClose(wave_);
    wave_ = nullptr;
    // Clears WHDR_PREPARED too, so the next Play prepares the header again with the new samples.
    header_ = WAVEHDR{};
}

bool AudioPlayer::Open(std::u16string phonePath) {
    // Must precede the reset of audio_, since header_ points into its samples.
    ReleaseStream();
    audio_.reset();
    file_ = std::move(phonePath);
    opened_ = true;
    if (auto bytes = ReadPhoneFile(file_)) audio_ = DecodeAudio(*bytes);
    Log("open", &file_);
    return audio_.has_value();
}

void AudioPlayer::Ended(HWND hwnd, const std::u16string& file) const {
    Log("end", &file);
    if (hwnd != nullptr) {
        PostMessageW(hwnd, UM_AUDIO_NOTIFY, 0, 0);
    }
}

bool AudioPlayer::Play() {
    if (!opened_) return false;
    HWND hwnd = nullptr;
    {
        std::lock_guard guard(lock_);
        if (playing_) return true;
        hwnd = hwnd_;
    }
    Log("play", &file_);
    bool started = false;
    if (audio_) {
        if (wave_ == nullptr) {
            const WAVEFORMATEX wfx = FormatOf(*audio_);
            if (waveOutOpen(&wave_, WAVE_MAPPER, &wfx, reinterpret_cast<DWORD_PTR>(&WaveCallback),
                            reinterpret_cast<DWORD_PTR>(this),
                            CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
                wave_ = nullptr;
            }
        }
        // The header stays prepared after an end or a Stop, so a repeated Play goes straight to
        // the write.
        if (wave_ != nullptr && (header_.dwFlags & WHDR_PREPARED) == 0) {
            header_.lpData = reinterpret_cast<LPSTR>(audio_->samples.data());
            header_.dwBufferLength =
                static_cast<DWORD>(audio_->samples.size() * sizeof(std::int16_t));
            if (waveOutPrepareHeader(wave_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
                header_ = WAVEHDR{};
            }
        }
        if (wave_ != nullptr && (header_.dwFlags & WHDR_PREPARED) != 0) {
            std::lock_guard guard(lock_);
            header_.dwUser = static_cast<DWORD_PTR>(++serial_);
            playing_ = true;
            // Under lock_: the end cannot be handled before it is known to be current.
            started = waveOutWrite(wave_, &header_, sizeof header_) == MMSYSERR_NOERROR;
            if (!started) playing_ = false;
        }
    }
    // A file that cannot be played ends now: whoever waits for its end waits no longer.
    if (!started) Ended(hwnd, file_);
    return started;
}

void AudioPlayer::WaveCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                               DWORD_PTR) {
    // Opening and closing the stream also call back, without a header to read.
    if (message != WOM_DONE || param1 == 0) return;
    reinterpret_cast<AudioPlayer*>(instance)->Finished(reinterpret_cast<WAVEHDR*>(param1)->dwUser);
}

void AudioPlayer::Finished(DWORD_PTR serial) {
    HWND hwnd = nullptr;
    {
        std::lock_guard guard(lock_);
        // The number matters when a Play soon follows a Stop: the first play is 1, Stop makes it
        // 2, the next play is 3. A late end carrying 1 finds playing_ true and is dropped only
        // because 1 is not 3.
        if (!playing_ || serial != serial_) return;
        playing_ = false;
        hwnd = hwnd_;
    }
    // file_ changes only on the window thread, after the stream that plays it is closed.
    Ended(hwnd, file_);
}

DWORD AudioPlayer::Status() {
    std::lock_guard guard(lock_);
    return playing_ ? 1 : opened_ ? 2 : 0;
}

bool AudioPlayer::Stop() {
    {
        // False also when the sound has already ended; the file and its stream stay open for
        // another Play.
        std::lock_guard guard(lock_);
        if (!playing_) return false;
        playing_ = false;
        ++serial_;
    }
    Log("stop", &file_);
    // The buffer comes back at once, with its end seen as stale.
    waveOutReset(wave_);
    return true;
}

bool AudioPlayer::Close() {
    if (!opened_) return false;
    ReleaseStream();
    audio_.reset();
    opened_ = false;
    // Logged before file_ is cleared, so that the entry still names the file.
    Log("close", &file_);
    file_.clear();
    return true;
}

}  // namespace audiodll
