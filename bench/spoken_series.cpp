// A spoken series through Audiodll.dll in real time, as the program plays it: each end
// notification opens and plays the next file. Measured twice, on the phone's clock:
// from the capture file (BM_SpokenSeries) and from what the sound card plays, as a user
// hears it (BM_SpokenSeriesHeard: the desktop module's SDL sink with SDL's disk driver, which
// writes each buffer the card takes, at the card's pace, to a file):
//   gap_ms     the silence the player adds between two files of the series, beyond the
//              files' own (the aim: under 10 ms);
//   first_ms   from MAP_Play of the first file to its first sample (the aim: under 20 ms;
//              the capture only: the card plays a set lag behind the phone's clock);
//   series_ms  the whole series, intro to "点";
// and beside it espeak-ng speaking the same words at once, as one utterance:
//   espeak_ms  its length, espeak_wall_ms the time it takes to make it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/hardware/device_directory.h"
#include "platform/host/desktop.h"
#include "platform/kernel/clock.h"
#include "platform/mm/capture_sink.h"
#include "platform/mm/wave_output.h"
#include "sound/audio_library.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// The step through void (*)() keeps compilers from warning about a cast between unlike function
// types. Nothing checks F against the export's real signature.
template <class F>
F As(FARPROC proc) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

const char16_t* const kSeries[] = {
    u"\\Program Files\\鸣钟精灵\\Sound\\Orlivan.wav", u"\\Program Files\\鸣钟精灵\\Sound\\10.wav",
    u"\\Program Files\\鸣钟精灵\\Sound\\4.wav", u"\\Program Files\\鸣钟精灵\\Sound\\Order.wav"};
const char* const kSpoken = "xian4 zai4 shi2 jian1 shi2 si4 dian3";

// Where the series stands. PlayNext is called once by the benchmark and then by each end
// notification: with four files, the first four calls play one each and the fifth only sets done,
// which ends the message loop.
struct Player {
    PFN_MAP_OPEN Open = nullptr;
    PFN_MAP_PLAY Play = nullptr;
    DWORD handle = 0;
    std::size_t next = 0;
    std::vector<platform::PhoneMs> playedAt;
    bool done = false;

    void PlayNext() {
        if (next == std::size(kSeries)) {
            done = true;
            return;
        }
        Open(handle, kSeries[next++]);
        // Stamped after Open and before Play, so the time to open a file is not part of first_ms.
        playedAt.push_back(platform::Clock::Instance().Now());
        Play(handle);
    }
};
// Global because the window procedure is given no pointer to it.
Player g_player;

LRESULT CALLBACK PlayerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_AUDIO_NOTIFY && wParam == 0) {
        g_player.PlayNext();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::string bytes(size, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

std::vector<std::int16_t> FromBytes(const std::string& bytes, std::size_t offset) {
    if (bytes.size() < offset) return {};
    std::vector<std::int16_t> samples((bytes.size() - offset) / 2);
    std::memcpy(samples.data(), bytes.data() + offset, samples.size() * 2);
    return samples;
}

// 16-bit mono samples of a WAV file (the recordings are 22050 Hz mono, as the output).
std::vector<std::int16_t> Samples(const fs::path& file) {
    const std::string bytes = Bytes(file);
    const std::size_t data = bytes.find("data");
    if (data == std::string::npos) return {};
    return FromBytes(bytes, data + 8);
}

// Where `needle` stands in `hay`, from `from` on; the player copies samples exactly.
long Find(const std::vector<std::int16_t>& hay, const std::vector<std::int16_t>& needle,
          std::size_t from) {
    // The first 256 samples, about 11.6 ms at 22050 Hz, are enough to identify a file; a shorter
    // one is compared whole. The start position must not lie past the end of the recording.
    const std::size_t probe = std::min<std::size_t>(needle.size(), 256);
    const auto it =
        std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(),
                    needle.begin() + static_cast<std::ptrdiff_t>(probe));
    // Counted from the start of the recording, not from the start of the search, so results can be
    // subtracted from one another.
    return it == hay.end() ? -1 : static_cast<long>(it - hay.begin());
}

double Ms(double frames) { return frames * 1000.0 / platform::kOutputRate; }

// Owns the device folder, the player library's handle and the window that receives its
// notifications. Build it before the first PlayNext, which calls through the pointers set here.
class Phone {
public:
    Phone() {
        dir_ = fs::temp_directory_path() / ("orlivan-bench-" + std::to_string(::getpid()));
        platform::DeviceModel model;
        if (auto error = platform::OpenDevice(dir_ / "device", model)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            std::abort();
        }
        platform::Clock::Instance().Start(platform::Clock::Mode::Real);
        platform::Clock::Instance().AttachThread();
        module_ = LoadLibraryW(u"Audiodll.dll");
        if (module_ == nullptr) {
            std::fprintf(stderr, "Audiodll.dll did not load\n");
            std::abort();
        }
        g_player.Open = As<PFN_MAP_OPEN>(GetProcAddressW(module_, u"MAP_Open"));
        g_player.Play = As<PFN_MAP_PLAY>(GetProcAddressW(module_, u"MAP_Play"));
        WNDCLASSW wc;
        wc.lpfnWndProc = PlayerProc;
        wc.lpszClassName = u"BenchPlayer";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, u"BenchPlayer", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
        // The window exists by now, because the player is told to send its notifications there.
        g_player.handle =
            As<PFN_MAP_INITIALIZE>(GetProcAddressW(module_, u"MAP_Initialize"))(5555, 5376);
        As<PFN_MAP_SETMESSAGEWINDOW>(GetProcAddressW(module_, u"MAP_SetMessageWindow"))(
            g_player.handle, hwnd_);
    }
    ~Phone() {
        // Close comes before Uninitialize on the same handle, and both before the window that the
        // player notifies is destroyed.
        As<PFN_MAP_CLOSE>(GetProcAddressW(module_, u"MAP_Close"))(g_player.handle);
        As<PFN_MAP_UNINITIALIZE>(GetProcAddressW(module_, u"MAP_Uninitialize"))(g_player.handle);
        DestroyWindow(hwnd_);
        platform::Clock::Instance().DetachThread();
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which would end the process from
        // a destructor.
        fs::remove_all(dir_, ec);
    }
    fs::path programFolder() const { return dir_ / "device" / "fs" / "Program Files" / "鸣钟精灵"; }
    fs::path dir() const { return dir_; }

private:
    fs::path dir_;
    HMODULE module_ = nullptr;
    HWND hwnd_ = nullptr;
};

std::vector<std::vector<std::int16_t>> SeriesFiles(const Phone& phone) {
    std::vector<std::vector<std::int16_t>> files;
    for (const char* name : {"Orlivan.wav", "10.wav", "4.wav", "Order.wav"})
        files.push_back(Samples(phone.programFolder() / "Sound" / name));
    return files;
}

// Plays the series once, each file opened and played as the last one's end is notified.
void PlaySeries() {
    g_player.next = 0;
    g_player.done = false;
    g_player.playedAt.clear();
    g_player.PlayNext();
    MSG msg;
    while (!g_player.done && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
}

// The gaps of the series as it stands in `heard`, searched from frame `from`.
struct SeriesGaps {
    double sum = 0;
    double max = 0;
    int count = 0;
    long firstStart = -1;
    double series = 0;  // ms, the first file's first frame to the last one's end

    bool Add(const std::vector<std::int16_t>& heard,
             const std::vector<std::vector<std::int16_t>>& files, std::size_t from) {
        std::vector<long> starts;
        for (const auto& samples : files) {
            const long at = Find(heard, samples, from);
            if (at < 0) return false;
            starts.push_back(at);
            from = static_cast<std::size_t>(at) + samples.size();
        }
        for (std::size_t i = 1; i < files.size(); ++i) {
            const double gap = Ms(static_cast<double>(starts[i] - starts[i - 1]) -
                                  static_cast<double>(files[i - 1].size()));
            max = std::max(max, gap);
            sum += gap;
            ++count;
        }
        firstStart = starts[0];
        series = Ms(static_cast<double>(from) - static_cast<double>(starts[0]));
        return true;
    }
    void Report(benchmark::State& state) const {
        state.counters["gap_ms"] = count > 0 ? sum / count : 0;
        state.counters["gap_ms_max"] = max;
        state.counters["series_ms"] = series;
    }
};

void BM_SpokenSeries(benchmark::State& state) {
    Phone phone;
    const auto files = SeriesFiles(phone);
    SeriesGaps gaps;
    double firstMax = 0;
    for (auto _ : state) {
        const fs::path file = phone.dir() / "capture.wav";
        std::string error;
        auto capture = platform::CaptureSink::Create(file, error);
        platform::WaveOutput::Instance().Attach(capture.get());
        PlaySeries();
        platform::WaveOutput::Instance().Detach(capture.get());
        capture.reset();

        const auto captured = Samples(file);
        if (!gaps.Add(
                captured, files,
                static_cast<std::size_t>(platform::WaveOutput::FrameAt(g_player.playedAt[0])))) {
            state.SkipWithError("a file of the series is not in the capture");
            return;
        }
        firstMax = std::max(firstMax, Ms(static_cast<double>(gaps.firstStart)) -
                                          static_cast<double>(g_player.playedAt[0]));
    }
    gaps.Report(state);
    state.counters["first_ms_max"] = firstMax;
}
BENCHMARK(BM_SpokenSeries)->Iterations(5)->Unit(benchmark::kMillisecond);

// The sound card of a window run (the desktop module's SDL sink), with SDL's disk driver in
// place of a card: it takes each buffer at the card's pace and writes it to a file, so the
// file holds what a user would hear, drift corrections included.
void BM_SpokenSeriesHeard(benchmark::State& state) {
    Phone phone;
    const auto files = SeriesFiles(phone);
    std::string error;
    // The module beside this executable, as beside `orlivan`.
    const platform::DesktopModule* desktop = platform::LoadDesktop(error);
    if (desktop == nullptr) {
        state.SkipWithError(("orlivan-desktop.so did not load: " + error).c_str());
        return;
    }
    const fs::path file = phone.dir() / "heard.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SeriesGaps gaps;
    for (auto _ : state) {
        auto speakers = desktop->openSpeakers(error);
        if (!speakers) {
            state.SkipWithError(("no SDL disk audio: " + error).c_str());
            return;
        }
        // As in a phone, whose card is open long before anything sounds: the card's first
        // buffers are taken before the series starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PlaySeries();
        // The card plays behind the phone's clock: let it play the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        speakers.reset();
        if (!gaps.Add(FromBytes(Bytes(file), 0), files, 0)) {
            state.SkipWithError("a file of the series is not in what the card played");
            return;
        }
    }
    gaps.Report(state);
}
BENCHMARK(BM_SpokenSeriesHeard)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_EspeakDirect(benchmark::State& state) {
    const fs::path file =
        fs::temp_directory_path() / ("orlivan-espeak-" + std::to_string(::getpid()) + ".wav");
    // The quotes keep the path and the seven syllables as one argument each.
    const std::string command =
        "espeak-ng -v cmn-latn-pinyin -s 150 -w '" + file.string() + "' '" + kSpoken + "'";
    double wall = 0, length = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Waits for the command to end, so the wall time includes starting the process and writing
        // the file.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("espeak-ng failed");
            return;
        }
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
        // Read after the clock is stopped, so parsing is not counted. 44100 samples would give
        // 2000 ms.
        const auto samples = Samples(file);
        length = static_cast<double>(samples.size()) * 1000.0 / 22050;
    }
    fs::remove(file);
    state.counters["espeak_ms"] = length;
    state.counters["espeak_wall_ms"] = wall;
}
BENCHMARK(BM_EspeakDirect)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
