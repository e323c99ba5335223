#include "platform/host/desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/host/desktop/alsa_messages.h"
#include "platform/mm/wave_output.h"

namespace platform {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Fill;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the card plays.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->lag_ = 2 * static_cast<Frame>(have.samples);
    audio->buffer_.resize(have.samples);
    WaveOutput::Instance().Attach(audio.get());
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    WaveOutput::Instance().Detach(this);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Sounds(Frame first, Frame end) {
    scratch_.resize(static_cast<std::size_t>(end - first));
    return WaveOutput::Instance().Render(first, scratch_);
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    if (audio->buffer_.size() < frames) audio->buffer_.resize(frames);
    const Frame now = WaveOutput::Instance().NowFrame();
    const Frame target = now > audio->lag_ ? now - audio->lag_ : 0;
    Frame& cursor = audio->cursor_;
    if (!audio->started_) {
        cursor = target;
        audio->started_ = true;
    } else if (cursor > target + audio->lag_ / 4 || cursor + audio->lag_ < target) {
        // The card's clock and the phone's drift apart: ahead, a sound that starts now would
        // lose its beginning; behind, everything comes late. Step back into place where that
        // cuts and repeats nothing but silence, or at once when far out.
        const Frame from = std::min(cursor, target);
        const Frame to = std::max(cursor, target) + frames;
        if (to - from > kOutputRate || !audio->Sounds(from, to)) cursor = target;
    }
    const std::span<std::int16_t> out(audio->buffer_.data(), frames);
    WaveOutput::Instance().Render(cursor, out);
    std::memcpy(stream, out.data(), frames * sizeof(std::int16_t));
    cursor += frames;
}

}  // namespace platform
