#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "mmsystem.h"
#include "platform/mm/wave_out_stream.h"

namespace platform {

// The open wave streams of the process by handle. A handle is never used twice, so a stale
// one names nothing.
class WaveOutTable {
public:
    static WaveOutTable& Instance();

    HWAVEOUT Reserve();
    void Add(HWAVEOUT handle, std::shared_ptr<WaveOutStream> stream);
    std::shared_ptr<WaveOutStream> Get(HWAVEOUT handle) const;
    void Remove(HWAVEOUT handle);
    std::size_t Count() const;

private:
    WaveOutTable() = default;
    mutable std::mutex lock_;
    std::map<std::uintptr_t, std::shared_ptr<WaveOutStream>> streams_;
    std::uintptr_t next_ = 0x7A000;
};

}  // namespace platform
