#pragma once

#include <deque>
#include <memory>

#include "mmsystem.h"
#include "platform/kernel/clock.h"
#include "platform/mm/pcm_converter.h"
#include "platform/mm/wave_mixer.h"
#include "wintypes.h"

namespace platform {

// One open wave stream (an HWAVEOUT): its format, its queue of buffers and the thread that
// gives each buffer back when its last sample has played. Buffers play one after another;
// the end of each is a deadline of that thread's wait on the phone's clock, so in virtual
// time a buffer of 1.5 seconds comes back 1.5 virtual seconds after it started.
class WaveOutStream : public std::enable_shared_from_this<WaveOutStream> {
public:
    struct Notify {
        DWORD type = CALLBACK_NULL;  // CALLBACK_NULL, CALLBACK_FUNCTION or CALLBACK_EVENT
        DWORD_PTR target = 0;        // the function or the event
        DWORD_PTR instance = 0;
    };

    WaveOutStream(HWAVEOUT handle, const PcmFormat& format, const Notify& notify)
        : handle_(handle), format_(format), notify_(notify) {}

    // Starts the stream's thread and sends WOM_OPEN. False when no thread can be made.
    bool Open();
    MMRESULT Write(WAVEHDR* header);
    MMRESULT Reset();
    // WAVERR_STILLPLAYING while buffers are queued. Ends the thread and sends WOM_CLOSE.
    MMRESULT Close();
    // Whether `header` waits in the queue.
    bool Queued(const WAVEHDR* header) const;

private:
    struct Entry {
        WAVEHDR* header = nullptr;
        WaveMixer::SourceId source = 0;
        PhoneMs endMs = 0;
    };

    static DWORD Run(LPVOID parameter);
    void Loop();
    void Deliver(UINT message, WAVEHDR* header) const;

    const HWAVEOUT handle_;
    const PcmFormat format_;
    const Notify notify_;

    // Guarded by the clock's lock.
    std::deque<Entry> queue_;
    std::uint64_t generation_ = 0;  // bumped whenever the queue changes
    bool closing_ = false;
    Frame queuedEnd_ = 0;  // where the next buffer may start
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace platform
