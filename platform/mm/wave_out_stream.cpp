/*
 * Runs one wave stream: Write converts a buffer, places it on WaveOutput after the one before and
 * queues its end time, and the stream's thread returns each header when that time comes. Reset
 * returns all queued headers at once from the calling thread, and Close ends the thread once the
 * queue is empty. Queue, header flags and thread handle change here under the clock's lock, while
 * callbacks run with it released, so that they may call back into the stream.
 */
#include "platform/mm/wave_out_stream.h"

#include <mutex>

#include "platform/kernel/clock.h"
#include "platform/mm/wave_output.h"
#include "winbase.h"

namespace platform {

namespace {

// No buffer of the phone's is larger; a bigger one is refused rather than converted.
constexpr DWORD kMaxBufferBytes = 256u << 20;

struct ThreadStart {
    std::shared_ptr<WaveOutStream> stream;
};

}  // namespace

bool WaveOutStream::Open() {
    // The thread gets its own shared_ptr, so the stream outlives its removal from the table until
    // Loop() returns.
    auto* start = new ThreadStart{shared_from_this()};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, Run, start, 0, &id);
    if (thread == nullptr) {
        delete start;
        return false;
    }
    {
        // Recorded before WOM_OPEN goes out, so that a callback which closes the stream finds the
        // thread.
        std::lock_guard guard(Clock::Instance().Lock());
        thread_ = thread;
        threadId_ = id;
    }
    Deliver(WOM_OPEN, nullptr);
    return true;
}

DWORD WaveOutStream::Run(LPVOID parameter) {
    const std::shared_ptr<WaveOutStream> stream = static_cast<ThreadStart*>(parameter)->stream;
    delete static_cast<ThreadStart*>(parameter);
    stream->Loop();
    return 0;
}

void WaveOutStream::Loop() {
    Clock& clock = Clock::Instance();
    std::unique_lock lock(clock.Lock());
    for (;;) {
        // A change of generation ends the wait, as the front buffer and with it the deadline may
        // be another by then.
        const std::uint64_t seen = generation_;
        std::optional<PhoneMs> deadline;
        if (!queue_.empty()) deadline = queue_.front().endMs;
        clock.Wait(
            lock,
            [&] {
                return closing_ || generation_ != seen ||
                       (!queue_.empty() && clock.Now() >= queue_.front().endMs);
            },
            deadline);
        while (!queue_.empty() && clock.Now() >= queue_.front().endMs) {
            WAVEHDR* header = queue_.front().header;
            // Popped and marked done before the callback, which may therefore unprepare the header
            // or write it again.
            queue_.pop_front();
            header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
            lock.unlock();
            Deliver(WOM_DONE, header);
            lock.lock();
        }
        // The queue is looked at again because it may have changed while the lock was released for
        // the callback.
        if (closing_ && queue_.empty()) return;
    }
}

void WaveOutStream::Deliver(UINT message, WAVEHDR* header) const {
    switch (notify_.type) {
        case CALLBACK_FUNCTION:
            reinterpret_cast<LPWAVECALLBACK>(notify_.target)(
                handle_, message, notify_.instance, reinterpret_cast<DWORD_PTR>(header), 0);
            break;
        case CALLBACK_EVENT:
            // An event carries neither message nor header; the client has to look for WHDR_DONE
            // itself.
            SetEvent(reinterpret_cast<HANDLE>(notify_.target));
            break;
        default:
            break;
    }
}

MMRESULT WaveOutStream::Write(WAVEHDR* header) {
    if ((header->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
    if (header->dwBufferLength > kMaxBufferBytes) return MMSYSERR_NOMEM;
    Clock& clock = Clock::Instance();
    Frame notBefore = 0;
    {
        std::lock_guard guard(clock.Lock());
        if ((header->dwFlags & WHDR_INQUEUE) != 0 || closing_) return WAVERR_STILLPLAYING;
        // With one buffer ending at frame 22050, a second written at frame 5000 starts at 22050;
        // written at 30000, after the queue ran dry, it starts at 30000.
        notBefore = queuedEnd_;
    }
    auto samples = ConvertToOutput(header->lpData, header->dwBufferLength, format_);
    if (!samples) return MMSYSERR_NOMEM;
    const WaveOutput::Placed placed = WaveOutput::Instance().Play(
        std::make_shared<const Samples>(std::move(*samples)), notBefore);
    std::lock_guard guard(clock.Lock());
    queuedEnd_ = placed.end;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    queue_.push_back({header, placed.id, placed.endMs});
    // Wakes the thread from a wait that had no deadline because the queue was empty.
    ++generation_;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Reset() {
    Clock& clock = Clock::Instance();
    std::deque<Entry> stopped;
    {
        std::lock_guard guard(clock.Lock());
        // Taking the whole queue under the lock keeps the stream's thread from returning these
        // headers a second time.
        stopped.swap(queue_);
        // The next buffer starts at the current frame instead of after the sound just cut off.
        queuedEnd_ = 0;
        ++generation_;
    }
    // All sources are silenced before the first callback, which may already write new buffers.
    for (const Entry& entry : stopped) WaveOutput::Instance().Stop(entry.source);
    for (const Entry& entry : stopped) {
        {
            std::lock_guard guard(clock.Lock());
            entry.header->dwFlags = (entry.header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        }
        Deliver(WOM_DONE, entry.header);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Close() {
    Clock& clock = Clock::Instance();
    HANDLE thread = nullptr;
    bool own = false;
    {
        std::lock_guard guard(clock.Lock());
        if (!queue_.empty()) return WAVERR_STILLPLAYING;
        closing_ = true;
        ++generation_;
        thread = thread_;
        thread_ = nullptr;
        own = threadId_ == GetCurrentThreadId();
    }
    if (thread != nullptr) {
        // From the stream's own callback the thread cannot be waited for; it ends on return.
        if (!own) WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    Deliver(WOM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

// Compares addresses. A header no longer counts once it is popped, even if its WOM_DONE is still
// to come.
bool WaveOutStream::Queued(const WAVEHDR* header) const {
    std::lock_guard guard(Clock::Instance().Lock());
    for (const Entry& entry : queue_) {
        if (entry.header == header) return true;
    }
    return false;
}

}  // namespace platform
