/*
 * Loads a sound file, places its samples on WaveOutput and remembers the source id and end time
 * under the clock's lock, so that one system sound is current at a time. Every start and stop
 * moves serial_; a synchronous Play waits until its end time or until serial_ differs from the
 * value it took. The calls into WaveOutput are made with the clock's lock released.
 */
#include "platform/mm/system_sound.h"

#include <mutex>
#include <string>

#include "platform/kernel/phone_path.h"
#include "platform/mm/sound_file.h"
#include "platform/mm/wave_output.h"

namespace platform {

namespace {

constexpr std::u16string_view kDefaultSound = u"\\Windows\\Default.wav";

std::optional<Samples> Load(std::u16string_view phonePath) {
    const PhonePathLookup file = LookUpPhonePath(phonePath);
    if (file.error != 0 || file.isDirectory) return std::nullopt;
    return LoadSoundFile(file.host);
}

}  // namespace

SystemSound& SystemSound::Instance() {
    static SystemSound sound;
    return sound;
}

WaveMixer::SourceId SystemSound::TakeCurrentLocked() {
    const WaveMixer::SourceId current = current_;
    // 0 stands for no sound, as the mixer's ids start at 1.
    current_ = 0;
    looping_ = false;
    ++serial_;
    return current;
}

bool SystemSound::Playing() const {
    std::lock_guard guard(Clock::Instance().Lock());
    // current_ stays set after a sound has run out, so the end time decides; a loop has endMs_ 0
    // and is told by looping_.
    return current_ != 0 && (looping_ || Clock::Instance().Now() < endMs_);
}

void SystemSound::Stop() {
    WaveMixer::SourceId stopped = 0;
    {
        std::lock_guard guard(Clock::Instance().Lock());
        stopped = TakeCurrentLocked();
    }
    if (stopped != 0) WaveOutput::Instance().Stop(stopped);
}

bool SystemSound::Play(std::u16string_view phonePath, const Request& request) {
    // A loop has no end that a synchronous call could wait for.
    if (request.loop && !request.async) return false;
    if (request.noStop && Playing()) return false;
    auto samples = Load(phonePath);
    if (!samples && !request.noDefault) samples = Load(kDefaultSound);
    // The earlier sound ends even when neither file could be loaded.
    Stop();
    if (!samples) return false;

    Clock& clock = Clock::Instance();
    const WaveOutput::Placed placed = WaveOutput::Instance().Play(
        std::make_shared<const Samples>(std::move(*samples)), 0, request.loop);
    std::unique_lock lock(clock.Lock());
    const WaveMixer::SourceId earlier = current_ != 0 ? TakeCurrentLocked() : 0;
    current_ = placed.id;
    looping_ = request.loop;
    endMs_ = placed.endMs;
    const std::uint64_t mine = ++serial_;
    if (earlier != 0) {
        // Another thread started a sound meanwhile: this one wins, as the later call.
        lock.unlock();
        WaveOutput::Instance().Stop(earlier);
        lock.lock();
    }
    if (!request.async) {
        clock.Wait(
            lock, [&] { return serial_ != mine; }, placed.endMs);
    }
    return true;
}

}  // namespace platform
