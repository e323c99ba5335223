// Encodes a WAV file as MP3 (MPEG-1/2 Layer III) with libsndfile: sox on this system cannot
// write MP3. Usage: orlivan_wav_to_mp3 IN.wav OUT.mp3
// The samples go to the encoder as floats: libsndfile 1.2.0 garbles stereo given as shorts.
#include <sndfile.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orlivan_wav_to_mp3 IN.wav OUT.mp3\n");
        return 2;
    }
    SF_INFO in_info{};
    SNDFILE* in = sf_open(argv[1], SFM_READ, &in_info);
    if (in == nullptr) {
        std::fprintf(stderr, "orlivan_wav_to_mp3: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    SF_INFO out_info{};
    out_info.samplerate = in_info.samplerate;
    out_info.channels = in_info.channels;
    out_info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* out = sf_open(argv[2], SFM_WRITE, &out_info);
    if (out == nullptr) {
        std::fprintf(stderr, "orlivan_wav_to_mp3: %s: %s\n", argv[2], sf_strerror(nullptr));
        sf_close(in);
        return 1;
    }
    std::vector<float> buffer(4096 * static_cast<std::size_t>(in_info.channels));
    int status = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(in, buffer.data(), 4096);
        if (got <= 0) break;
        if (sf_writef_float(out, buffer.data(), got) != got) {
            std::fprintf(stderr, "orlivan_wav_to_mp3: %s: %s\n", argv[2], sf_strerror(out));
            status = 1;
            break;
        }
    }
    sf_close(out);
    sf_close(in);
    return status;
}
