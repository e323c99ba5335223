#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mm/wave_sink.h"

namespace platform {

// The phone's sound out of the host's sound card, for runs in real time. SDL's audio thread
// takes the mixed frames a little behind the phone's clock (two of its buffers), so that a
// sound that starts now is heard from its first sample; when the card's clock drifts from
// the phone's, it steps back into place during silence.
class SdlAudio : public WaveSink {
public:
    // Null with `error` set when there is no sound card to be had.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The sound card takes its frames itself.
    void Settled(Frame) override {}

private:
    SdlAudio() = default;
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    // Whether anything sounds in the frames from `first` to `end`.
    bool Sounds(Frame first, Frame end);

    std::uint32_t device_ = 0;
    Frame lag_ = 0;
    // The audio thread's own.
    Frame cursor_ = 0;
    bool started_ = false;
    std::vector<std::int16_t> buffer_;
    std::vector<std::int16_t> scratch_;
};

}  // namespace platform
