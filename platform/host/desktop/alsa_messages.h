#pragma once

namespace platform {

// ALSA prints its own diagnostics on the host's stderr while SDL looks for a sound card
// ("cannot find card '0'" and a dozen lines more on a machine without one). The phone says
// in one line of its own what it found, so those lines are dropped. Call before the audio
// subsystem starts; without ALSA on the machine it does nothing.
void SilenceAlsaMessages();

}  // namespace platform
