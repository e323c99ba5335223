#include "platform/mm/wave_out_table.h"

namespace platform {

WaveOutTable& WaveOutTable::Instance() {
    static WaveOutTable table;
    return table;
}

HWAVEOUT WaveOutTable::Reserve() {
    std::lock_guard guard(lock_);
    next_ += 4;
    return reinterpret_cast<HWAVEOUT>(next_);
}

void WaveOutTable::Add(HWAVEOUT handle, std::shared_ptr<WaveOutStream> stream) {
    std::lock_guard guard(lock_);
    streams_[reinterpret_cast<std::uintptr_t>(handle)] = std::move(stream);
}

std::shared_ptr<WaveOutStream> WaveOutTable::Get(HWAVEOUT handle) const {
    std::lock_guard guard(lock_);
    const auto it = streams_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == streams_.end() ? nullptr : it->second;
}

void WaveOutTable::Remove(HWAVEOUT handle) {
    std::lock_guard guard(lock_);
    streams_.erase(reinterpret_cast<std::uintptr_t>(handle));
}

std::size_t WaveOutTable::Count() const {
    std::lock_guard guard(lock_);
    return streams_.size();
}

}  // namespace platform
