#pragma once

#include "platform/mm/wave_mixer.h"

namespace platform {

// A front end that takes the phone's sound: the capture file, the sound card. It reads the
// mixed frames it wants with WaveOutput::Render, from its own thread or from Settled.
class WaveSink {
public:
    virtual ~WaveSink() = default;
    // Every frame before `frame` is final: what plays there will not change any more. Called
    // before each change of what plays or of the volume, and once more when the sink is
    // detached. A sink that writes the phone's sound on the phone's clock takes its frames
    // up to there now.
    virtual void Settled(Frame frame) = 0;
};

}  // namespace platform
