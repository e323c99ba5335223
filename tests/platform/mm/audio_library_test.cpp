// Audiodll.dll loaded as the program loads it, from a phone's program folder, with files a
// user could put there: each file opened and played ends with exactly one notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/hardware/event_log.h"
#include "platform/kernel/utf_convert.h"
#include "platform/mm/capture_sink.h"
#include "platform/mm/wave_output.h"
#include "sound/audio_library.h"
#include "sound_test_support.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using sound_test::WavBytes;

// Turns the untyped FARPROC of GetProcAddressW into the pointer type F. The step through void
// (*)() is there because compilers that warn about casts between unrelated function types accept
// that type as a go-between. Nothing checks that F matches the function found.
template <class F>
F As(FARPROC proc) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// The end notifications each window received, with their phone time.
struct Notification {
    HWND hwnd;
    WPARAM wParam;
    // Phone time at which RecordProc ran, so a message counts from its dispatch and not from its
    // posting.
    DWORD at;
};
// Filled by RecordProc while RunUntil dispatches, in the order of dispatch. It is global because a
// window procedure has no fixture to write to, so it has to be emptied between tests, and between
// files where a test counts one file at a time.
std::vector<Notification> g_notifications;

LRESULT CALLBACK RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_AUDIO_NOTIFY) {
        g_notifications.push_back({hwnd, wParam, GetTickCount()});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The library's entry points, bound by name as the program binds them.
struct Library {
    HMODULE module = nullptr;
    PFN_MAP_INITIALIZE Initialize = nullptr;
    PFN_MAP_SETMESSAGEWINDOW SetMessageWindow = nullptr;
    PFN_MAP_OPEN Open = nullptr;
    PFN_MAP_PLAY Play = nullptr;
    PFN_MAP_GETSTATUS GetStatus = nullptr;
    PFN_MAP_STOP Stop = nullptr;
    PFN_MAP_CLOSE Close = nullptr;
    PFN_MAP_UNINITIALIZE Uninitialize = nullptr;
};

// Fixture that gives each test a phone with the library loaded, two windows to be notified and a
// virtual clock. A test takes players from NewPlayer, opens and plays files on them, lets phone
// time pass with RunUntil, then reads g_notifications. TearDown closes the players that NewPlayer
// handed out.
class AudioLibraryTest : public sound_test::SoundTest {
protected:
    void SetUp() override {
        // Comes first because it starts virtual time. Several tests compare against absolute tick
        // values such as 1000, which needs the tick count to begin at 0 for each test.
        SoundTest::SetUp();
        g_notifications.clear();
        // The build's library, as the program folder of a new phone has it.
        fs::copy_file(ORLIVAN_AUDIODLL, device_.programFolder() / "Audiodll.dll",
                      fs::copy_options::overwrite_existing);
        // The bare name is looked up on the phone, so the copy into the program folder has to come
        // before this call.
        lib_.module = LoadLibraryW(u"Audiodll.dll");
        // A fatal failure in SetUp skips the test body, but TearDown still runs. It copes because
        // players_ is then empty, so no null entry point is called.
        ASSERT_NE(lib_.module, nullptr) << GetLastError();
        lib_.Initialize = As<PFN_MAP_INITIALIZE>(GetProcAddressW(lib_.module, u"MAP_Initialize"));
        lib_.SetMessageWindow =
            As<PFN_MAP_SETMESSAGEWINDOW>(GetProcAddressW(lib_.module, u"MAP_SetMessageWindow"));
        lib_.Open = As<PFN_MAP_OPEN>(GetProcAddressW(lib_.module, u"MAP_Open"));
        lib_.Play = As<PFN_MAP_PLAY>(GetProcAddressW(lib_.module, u"MAP_Play"));
        lib_.GetStatus = As<PFN_MAP_GETSTATUS>(GetProcAddressW(lib_.module, u"MAP_GetStatus"));
        lib_.Stop = As<PFN_MAP_STOP>(GetProcAddressW(lib_.module, u"MAP_Stop"));
        lib_.Close = As<PFN_MAP_CLOSE>(GetProcAddressW(lib_.module, u"MAP_Close"));
        lib_.Uninitialize =
            As<PFN_MAP_UNINITIALIZE>(GetProcAddressW(lib_.module, u"MAP_Uninitialize"));
        // The tests call these pointers without looking at them, so one missing export has to stop
        // the test here.
        ASSERT_TRUE(lib_.Initialize && lib_.SetMessageWindow && lib_.Open && lib_.Play &&
                    lib_.GetStatus && lib_.Stop && lib_.Close && lib_.Uninitialize);

        WNDCLASSW wc;
        wc.lpfnWndProc = RecordProc;
        wc.lpszClassName = u"AudioTestWindow";
        RegisterClassW(&wc);
        // Two windows, so that a test with two players can tell whose notification arrived where.
        for (HWND& hwnd : windows_) {
            hwnd = CreateWindowExW(0, u"AudioTestWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
            ASSERT_NE(hwnd, nullptr);
        }
        // The Sound folder as a host path, for writing files; Phone() names the same folder the
        // way the library is given it.
        sound_ = device_.programFolder() / "Sound";
    }
    void TearDown() override {
        // Players go before the windows they notify, and before SoundTest::TearDown checks that no
        // wave stream is left. The results are not looked at, since a test may have closed its
        // player already.
        for (DWORD player : players_) {
            lib_.Close(player);
            lib_.Uninitialize(player);
        }
        for (HWND hwnd : windows_) DestroyWindow(hwnd);
        UnregisterClassW(u"AudioTestWindow", nullptr);
        // Takes what is still queued on this thread without dispatching it, so that it can't reach
        // the next test.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The library stays loaded, as in the program: it is never unloaded while it runs.
        SoundTest::TearDown();
    }

    // Makes a player that notifies hwnd and enters it in players_ for TearDown. The window is set
    // before the handle is returned, so a file played on it has somewhere to send its end. The
    // checks are not fatal: a failed Initialize still returns its 0.
    DWORD NewPlayer(HWND hwnd) {
        const DWORD player = lib_.Initialize(5555, 5376);
        EXPECT_NE(player, 0u);
        EXPECT_EQ(lib_.SetMessageWindow(player, hwnd), 1u);
        players_.push_back(player);
        return player;
    }

    // Runs the window thread's messages until the phone's clock reaches `until`.
    static void RunUntil(DWORD until) {
        // `until` is a point on the phone's clock, not a duration. Messages are dispatched before
        // the clock is read, so one that is already queued when the wait reaches `until` is still
        // delivered before the return.
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            const DWORD now = GetTickCount();
            if (now >= until) return;
            // Returns early when a message comes, and the loop goes round again. The check above
            // guarantees now < until, so the unsigned subtraction can't wrap to a huge wait.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
        }
    }

    // Plays each phone file in turn on one player, each to its end notification, into a
    // capture: the capture's samples, and the phone times each file started and ended.
    struct Played {
        // One value per frame: the tests index it directly with the positions from Frames.
        std::vector<std::int16_t> samples;
        // First the time just before Open, then the time of the end notification; entry i belongs
        // to file i.
        std::vector<std::pair<DWORD, DWORD>> spans;
        // The frames of the capture that file i played.
        std::pair<std::size_t, std::size_t> Frames(std::size_t i) const {
            return {static_cast<std::size_t>(platform::WaveOutput::FrameAt(spans[i].first)),
                    static_cast<std::size_t>(platform::WaveOutput::FrameAt(spans[i].second))};
        }
    };
    // Results go through `out` because ASSERT_ macros need a function that returns void. A fatal
    // failure only leaves this function, so callers check HasFatalFailure before they use `out`.
    void PlayIntoCapture(const std::vector<std::u16string>& files, DWORD limitMs, Played* out) {
        testing_support::TempDir dir;
        std::string error;
        auto capture = platform::CaptureSink::Create(dir.path() / "all.wav", error);
        ASSERT_NE(capture, nullptr) << error;
        // The output is handed a bare pointer while this function keeps ownership, so Detach has
        // to come before the sink is destroyed. The player itself lives on until TearDown.
        platform::WaveOutput::Instance().Attach(capture.get());
        const DWORD player = NewPlayer(windows_[0]);
        for (const std::u16string& file : files) {
            g_notifications.clear();
            const DWORD start = GetTickCount();
            lib_.Open(player, file.c_str());
            EXPECT_EQ(lib_.Play(player), 1u) << platform::ToUtf8(file);
            // Waits out the whole limit even when the file ends early. That keeps a file that ends
            // in time from overlapping the next one, and lets a second notification show up in the
            // count.
            RunUntil(start + limitMs);
            EXPECT_EQ(g_notifications.size(), 1u) << platform::ToUtf8(file);
            // A file without a notification gets an empty span instead of none, so that later
            // files keep their index.
            out->spans.push_back({start, g_notifications.empty() ? start : g_notifications[0].at});
        }
        platform::WaveOutput::Instance().Detach(capture.get());
        // The sink is destroyed before its file is read, because ReadCapture checks that the
        // header describes the finished file. `dir` has to outlive that read.
        capture.reset();
        out->samples = sound_test::ReadCapture(dir.path() / "all.wav");
    }

    std::u16string Phone(const std::string& name) const {
        return u"\\Program Files\\鸣钟精灵\\Sound\\" + platform::ToUtf16(name);
    }

    // Brings the shipped recordings, which one test plays as they are; the other tests add files
    // of their own beside them.
    testing_support::TempDevice device_{testing_support::TempDevice::kShippedFiles};
    Library lib_;
    // Null from the start, so that TearDown has defined values to work on if SetUp stops before
    // the windows exist.
    HWND windows_[2] = {};
    std::vector<DWORD> players_;
    fs::path sound_;
};

// The seed is fixed, so each run tests the same bytes, and a shorter result is the beginning of a
// longer one.
std::string RandomBytes(std::size_t n) {
    std::mt19937 random(7);
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

// A WAV header that claims what it likes over a little real data.
std::string LyingWav(int channels, int rate, std::uint32_t dataBytes, std::size_t realBytes) {
    // Starts from a truthful 44-byte header for 22050 Hz, mono, 16-bit, with no frames; only the
    // fields patched below change. The others, such as the byte rate and the RIFF size, keep
    // describing that empty file.
    std::string wav = WavBytes(22050, 1, 16, 0, 0);
    auto put = [&](std::size_t at, std::uint32_t value, int n) {
        // Writes the lowest byte first, as WAV fields are stored: 0xFFFFFFF0 over 4 bytes becomes
        // F0 FF FF FF.
        for (int i = 0; i < n; ++i)
            wav[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Offsets in the header: 22 channels, 24 sample rate, 32 bytes per frame, 40 size of the data.
    // Two bytes per channel agree with the 16 bits left in place.
    put(22, static_cast<std::uint32_t>(channels), 2);
    put(24, static_cast<std::uint32_t>(rate), 4);
    put(32, static_cast<std::uint32_t>(channels * 2), 2);
    put(40, dataBytes, 4);
    // The real length can be far from the claimed one. huge-header.wav claims almost 4 GiB but
    // holds 4800 frames of 4 bytes, which at 48000 Hz is 100 ms.
    return wav + std::string(realBytes, '\x10');
}

TEST_F(AudioLibraryTest, EveryFileOpenedAndPlayedEndsWithOneNotification) {
    const struct Case {
        const char* name;
        std::string bytes;
        // Frames over rate: 5512 frames at 22050 Hz make 250 ms, and truncated.wav, cut to 2205
        // frames after its header, 100 ms. A 0 stands for a file that can't be played, whose
        // notification still comes, at the moment of Play.
        long endsAfter;  // ms, or -1: plays for some time
    } cases[] = {
        {"short.wav", WavBytes(22050, 1, 16, 5512, 1000), 250},
        {"stereo.wav", WavBytes(44100, 2, 16, 66150, 1000), 1500},
        {"eight-bit.wav", WavBytes(8000, 1, 8, 4000, 200), 500},
        {"renamed.mp3", WavBytes(22050, 1, 16, 11025, 1000), 500},
        {"truncated.wav", WavBytes(22050, 1, 16, 22050, 1000).substr(0, 44 + 2205 * 2), 100},
        {"header-only.wav", WavBytes(22050, 1, 16, 100, 0).substr(0, 20), 0},
        {"empty.wav", "", 0},
        {"text.wav", "RIFF? no, just a text file that someone named .wav\n", 0},
        {"huge-header.wav", LyingWav(2, 48000, 0xFFFFFFF0u, 4800 * 4), 100},
        {"zero-channels.wav", LyingWav(0, 22050, 4000, 4000), 0},
        {"many-channels.wav", LyingWav(200, 22050, 4000, 4000), 0},
        {"slow.wav", LyingWav(1, 1, 4000, 4000), 0},
        {"random.mp3", RandomBytes(50000), -1},
    };
    for (const Case& c : cases) sound_test::WriteFile(sound_ / c.name, c.bytes);
    // A directory with a sound's name: the path exists but can't be read as a file.
    fs::create_directory(sound_ / "folder.wav");

    // One player takes the files in turn with no Close between them, so a refused file must also
    // leave it fit for the next.
    const DWORD player = NewPlayer(windows_[0]);
    std::vector<std::pair<std::string, long>> all;
    for (const Case& c : cases) all.push_back({c.name, c.endsAfter});
    all.push_back({"folder.wav", 0});
    all.push_back({"missing.wav", 0});
    for (const auto& [name, endsAfter] : all) {
        g_notifications.clear();
        const DWORD start = GetTickCount();
        lib_.Open(player, Phone(name).c_str());
        lib_.Play(player);
        // Far longer than the longest case with a known length, so a late duplicate would be
        // counted too.
        RunUntil(start + 30000);
        // Fatal, because the lines below read element 0.
        ASSERT_EQ(g_notifications.size(), 1u) << name;
        EXPECT_EQ(g_notifications[0].hwnd, windows_[0]) << name;
        EXPECT_EQ(g_notifications[0].wParam, 0u) << name;
        if (endsAfter >= 0) {
            // The elapsed time becomes signed before endsAfter is taken off, so ending early gives
            // a small negative number instead of wrapping. The 1 ms allows for lengths that aren't
            // whole milliseconds.
            EXPECT_LE(std::abs(static_cast<long>(g_notifications[0].at - start) - endsAfter), 1)
                << name << " ended after " << g_notifications[0].at - start;
        }
        // 2 is the status of a player with a file open but not playing; here it holds for refused,
        // missing and finished files alike.
        EXPECT_EQ(lib_.GetStatus(player), 2u) << name;
    }
}

// Sample-to-sample change against loudness: about 1.4 for white noise, well under 1 for a
// voice or a chime at this rate.
double Roughness(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    // Sums of squares, kept in double because the squares of many 16-bit samples would overflow an
    // int. The loop starts at from + 1 since each step looks back one sample; `to` must not exceed
    // samples.size().
    double level = 0, change = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        level += static_cast<double>(samples[i]) * samples[i];
        const double d = static_cast<double>(samples[i]) - samples[i - 1];
        change += d * d;
    }
    // Neighbours in white noise are independent, so their difference has twice the power of the
    // signal, and the root of 2 is about 1.4. A constant signal gives 0, as do silence and an
    // empty range, which would otherwise divide by zero.
    return level > 0 ? std::sqrt(change / level) : 0;
}

TEST_F(AudioLibraryTest, ANewPhoneHasTheLibraryAndRecordingsThatSoundLikeAPhone) {
    const fs::path program = device_.programFolder();
    EXPECT_TRUE(fs::is_regular_file(program / "Audiodll.dll"));
    std::vector<std::string> files;
    for (const char* name : {"Orlivan", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                             "20", "30", "40", "50", "Order", "Cent"}) {
        // Kept as UTF-8 so that the failure messages can print the paths; they are converted for
        // the library below.
        files.push_back(std::string("\\Program Files\\鸣钟精灵\\Sound\\") + name + ".wav");
    }
    for (const char* name :
         {"Report.wav", "Remind.wav", "Alarm.wav", "Orlivan.wav", "Count.wav", "Bell.mp3"}) {
        files.push_back(std::string("\\Program Files\\鸣钟精灵\\ReSound\\") + name);
    }
    for (const char* name : {"Default.wav", "Notify.wav", "Ring.wav", "Alarm1.wav"}) {
        files.push_back(std::string("\\Windows\\") + name);
    }

    // Each plays through the library, one after another, into the capture.
    std::vector<std::u16string> phoneFiles;
    for (const std::string& file : files) phoneFiles.push_back(platform::ToUtf16(file));
    Played played;
    PlayIntoCapture(phoneFiles, 10000, &played);
    // Without this, a capture that could not be created would leave spans empty, and
    // played.Frames(i) would read past its end.
    ASSERT_FALSE(HasFatalFailure());
    const auto& samples = played.samples;

    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto [from, to] = played.Frames(i);
        const DWORD length = played.spans[i].second - played.spans[i].first;
        // The lower bound catches a recording that the library refuses: its notification would
        // come after 0 ms.
        EXPECT_GE(length, 30u) << files[i];
        EXPECT_LE(length, 4000u) << files[i];
        int peak = 0;
        for (std::size_t f = from; f < to; ++f) peak = std::max(peak, std::abs(int{samples[f]}));
        EXPECT_GT(peak, 6000) << files[i] << ": too quiet to hear on a phone";
        EXPECT_LT(Roughness(samples, from, to), 0.8) << files[i] << ": sounds like noise";
    }
}

// Checks that overlapping players keep separate streams, statuses and windows. The times are
// absolute: the first plays from 0 to 1000, the second starts at 200 and lasts 1500, so it ends at
// 1700 and its notification comes second.
TEST_F(AudioLibraryTest, PlayersPlayAtOnceEachToItsOwnWindow) {
    sound_test::WriteFile(sound_ / "one.wav", WavBytes(22050, 1, 16, 22050, 1000));  // 1 s
    sound_test::WriteFile(sound_ / "two.wav", WavBytes(8000, 1, 16, 12000, 1000));   // 1.5 s
    const DWORD first = NewPlayer(windows_[0]);
    const DWORD second = NewPlayer(windows_[1]);
    EXPECT_NE(first, second);
    lib_.Open(first, Phone("one.wav").c_str());
    lib_.Open(second, Phone("two.wav").c_str());
    lib_.Play(first);
    RunUntil(200);
    lib_.Play(second);
    EXPECT_EQ(lib_.GetStatus(first), 1u);
    EXPECT_EQ(lib_.GetStatus(second), 1u);
    RunUntil(5000);
    ASSERT_EQ(g_notifications.size(), 2u);
    EXPECT_EQ(g_notifications[0].hwnd, windows_[0]);
    EXPECT_EQ(g_notifications[0].at, 1000u);
    EXPECT_EQ(g_notifications[1].hwnd, windows_[1]);
    EXPECT_EQ(g_notifications[1].at, 1700u);
}

TEST_F(AudioLibraryTest, AStoppedOrClosedFileSendsNothingAndAReplayStartsAfresh) {
    // Made before the first library call, so that the log it reads holds the whole sequence from 0
    // ms.
    sound_test::EventRecorder events;
    sound_test::WriteFile(sound_ / "one.wav", WavBytes(22050, 1, 16, 22050, 1000));  // 1 s
    const DWORD player = NewPlayer(windows_[0]);
    // The three statuses appear in this test: 0 with nothing open, 1 while playing, 2 with a file
    // open but not playing.
    EXPECT_EQ(lib_.GetStatus(player), 0u);
    EXPECT_EQ(lib_.Play(player), 0u);  // nothing open: nothing to end either
    lib_.Open(player, Phone("one.wav").c_str());
    EXPECT_EQ(lib_.GetStatus(player), 2u);
    lib_.Play(player);
    RunUntil(400);
    // The program's restart of a playing file: stop, open, play.
    ASSERT_EQ(lib_.GetStatus(player), 1u);
    lib_.Stop(player);
    EXPECT_EQ(lib_.GetStatus(player), 2u);
    lib_.Open(player, Phone("one.wav").c_str());
    lib_.Play(player);
    RunUntil(3000);
    ASSERT_EQ(g_notifications.size(), 1u);
    // Restarted at 400, the 1 s file ends at 1400. Resuming where it was stopped would have ended
    // it at 1000, and a notification from the stopped run would have made the count 2.
    EXPECT_EQ(g_notifications[0].at, 1400u);

    // Stopped for good, then closed while playing: no notification from either.
    lib_.Play(player);
    // The Play above has no Open before it: a file that ended stays open and can be played again,
    // here from 3000.
    RunUntil(3500);
    EXPECT_EQ(lib_.Stop(player), 1u);
    // Nothing is playing any more, so Stop reports 0; it leaves no line in the log below either.
    EXPECT_EQ(lib_.Stop(player), 0u);
    lib_.Play(player);
    RunUntil(3700);
    lib_.Close(player);
    EXPECT_EQ(lib_.GetStatus(player), 0u);
    RunUntil(8000);
    // Still the one from 1400, as the list was not cleared. The wait to 8000 goes well past 4500,
    // where the last run would have ended.
    EXPECT_EQ(g_notifications.size(), 1u);

    // In a raw string the two backslashes stay two characters, which is how JSON escapes the
    // single one in the path.
    const std::string file = R"("file":"\\Program Files\\鸣钟精灵\\Sound\\one.wav")";
    const std::string p = R"("player":)" + std::to_string(player) + ",";
    // Compares the whole sequence, so an extra or missing event fails too. The Play with nothing
    // open, at the start, has no line.
    EXPECT_EQ(events.Lines("audio"),
              (std::vector<std::string>{R"({"action":"open",)" + p + file + R"(,"ms":0})",
                                        R"({"action":"play",)" + p + file + R"(,"ms":0})",
                                        R"({"action":"stop",)" + p + file + R"(,"ms":400})",
                                        R"({"action":"open",)" + p + file + R"(,"ms":400})",
                                        R"({"action":"play",)" + p + file + R"(,"ms":400})",
                                        R"({"action":"end",)" + p + file + R"(,"ms":1400})",
                                        R"({"action":"play",)" + p + file + R"(,"ms":3000})",
                                        R"({"action":"stop",)" + p + file + R"(,"ms":3500})",
                                        R"({"action":"play",)" + p + file + R"(,"ms":3500})",
                                        R"({"action":"close",)" + p + file + R"(,"ms":3700})"}));
}

TEST_F(AudioLibraryTest, UnknownHandlesDoNothing) {
    EXPECT_EQ(lib_.SetMessageWindow(12345, windows_[0]), 0u);
    EXPECT_EQ(lib_.Open(12345, u"\\x.wav"), 0u);
    EXPECT_EQ(lib_.Play(12345), 0u);
    EXPECT_EQ(lib_.GetStatus(12345), 0u);
    EXPECT_EQ(lib_.Stop(12345), 0u);
    EXPECT_EQ(lib_.Close(12345), 0u);
    EXPECT_EQ(lib_.Uninitialize(12345), 0u);
    // Not made with NewPlayer, because the test releases it itself and then checks that a second
    // release gives 0.
    const DWORD player = lib_.Initialize(5555, 5376);
    EXPECT_EQ(lib_.Open(player, nullptr), 0u);
    EXPECT_EQ(lib_.Uninitialize(player), 1u);
    EXPECT_EQ(lib_.Uninitialize(player), 0u);
    // A name the library doesn't export gives null, which is what the check of the entry points in
    // SetUp relies on.
    EXPECT_EQ(GetProcAddressW(lib_.module, u"MAP_Missing"), nullptr);
    EXPECT_TRUE(g_notifications.empty());
}

// Runs a command of the test's own making; a tool the build needs (sox) is there.
void RunCommand(const std::string& command) {
    // Fatal only for this function: its caller goes on, and the test body has to notice for
    // itself.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// std::system hands the command to a shell, and the quotes keep a path with spaces in one piece.
// The path itself must not contain a single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// An MP3 file of a 440 Hz tone at half of full scale, made by the build's encoder from a
// WAV file that sox makes with these options; its bytes.
std::string MakeMp3(const fs::path& mp3, const std::string& wavOptions, const char* seconds) {
    // Works on a copy, as replace_extension changes its object. tone.mp3 gives tone.tone.wav,
    // which can't collide with a tone.wav beside it.
    const fs::path wav = fs::path(mp3).replace_extension(".tone.wav");
    // -n means there is no input file, since synth makes the tone, and -D turns off dither, whose
    // random noise would be added to the samples.
    RunCommand("sox -D -n " + wavOptions + " " + Quoted(wav) + " synth " + seconds +
               " sine 440 vol 0.5");
    RunCommand(Quoted(fs::path(ORLIVAN_BINARY_DIR) / "orlivan_wav_to_mp3") + " " + Quoted(wav) +
               " " + Quoted(mp3));
    fs::remove(wav);
    std::ifstream in(mp3, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each encoding a user's WAV file may come in, a half-second 440 Hz tone at half of full
// scale made by sox, plays at that loudness (and an MP3 of it made by the build's encoder).
TEST_F(AudioLibraryTest, EveryEncodingPlaysAtItsTrueLoudness) {
    const struct Case {
        const char* name;
        const char* sox;  // the output options of sox
    } cases[] = {
        {"u8.wav", "-r 8000 -c 1 -b 8 -e unsigned-integer"},
        {"s16-11k.wav", "-r 11025 -c 1 -b 16 -e signed-integer"},
        {"s16-stereo.wav", "-r 44100 -c 2 -b 16 -e signed-integer"},
        {"s24.wav", "-r 48000 -c 1 -b 24 -e signed-integer"},
        {"s32.wav", "-r 32000 -c 1 -b 32 -e signed-integer"},
        {"float.wav", "-r 22050 -c 1 -b 32 -e floating-point"},
        {"float-stereo.wav", "-r 48000 -c 2 -b 32 -e floating-point"},
        {"double.wav", "-r 16000 -c 1 -b 64 -e floating-point"},
        {"alaw.wav", "-r 8000 -c 1 -e a-law"},
        {"ulaw.wav", "-r 8000 -c 1 -e u-law"},
        {"ima-adpcm.wav", "-r 22050 -c 1 -e ima-adpcm"},
        {"ms-adpcm.wav", "-r 22050 -c 2 -e ms-adpcm"},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        RunCommand("sox -D -n " + std::string(c.sox) + " " + Quoted(sound_ / c.name) +
                   " synth 0.5 sine 440 vol 0.5");
        files.push_back(c.name);
    }
    // Only the file is wanted here, so the returned bytes are dropped.
    MakeMp3(sound_ / "tone.mp3", "-r 44100 -c 2 -b 16", "0.5");
    files.push_back("tone.mp3");

    std::vector<std::u16string> phoneFiles;
    for (const std::string& file : files) phoneFiles.push_back(Phone(file));
    Played played;
    PlayIntoCapture(phoneFiles, 5000, &played);
    ASSERT_FALSE(HasFatalFailure());
    const auto& samples = played.samples;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto [from, to] = played.Frames(i);
        const DWORD length = played.spans[i].second - played.spans[i].first;
        // The margin leaves room for the MP3: its frames hold a fixed number of samples, 1152 at
        // 44100 Hz or about 26 ms, so an encoder pads the tone to whole frames.
        EXPECT_NEAR(static_cast<double>(length), 500, 60) << files[i];
        int peak = 0;
        // Also bounded by the capture's size, in case a span reaches past the last sample written.
        for (std::size_t f = from; f < to && f < samples.size(); ++f)
            peak = std::max(peak, std::abs(int{samples[f]}));
        // Half of full scale is 16384, and 12% either way allows about 14418 to 18350. Stereo
        // channels added instead of averaged would reach full scale and fail.
        EXPECT_NEAR(peak, 16384, 16384 * 0.12) << files[i];
    }
}

// A damaged MP3 file is the library's to refuse: nothing of it reaches the host's stderr,
// where the phone's own messages go.
TEST_F(AudioLibraryTest, DamagedMpegFilesSayNothingOnTheHostsStderr) {
    const std::string mp3 = MakeMp3(sound_ / "good.mp3", "-r 22050 -c 1 -b 16", "1");
    // The damage below cuts at byte 1500, and substr throws when its start lies past the end.
    ASSERT_GT(mp3.size(), 2000u);
    std::string flipped = mp3;
    // Overwrites at most one byte in sixteen, since a position can be drawn twice. The fixed seed
    // does the same damage to the same input on each run.
    std::mt19937 random(3);
    for (std::size_t i = 0; i < flipped.size() / 16; ++i)
        flipped[random() % flipped.size()] = static_cast<char>(random());
    const std::pair<const char*, std::string> damaged[] = {
        {"cut.mp3", mp3.substr(0, mp3.size() / 3)},
        {"flipped.mp3", flipped},
        {"junk-inside.mp3", mp3.substr(0, 1500) + RandomBytes(4000) + mp3.substr(1500)},
        {"tag-only.mp3", "ID3\x03" + std::string(6, '\x7F') + RandomBytes(300)},
        {"random.mp3", RandomBytes(20000)},
    };
    const DWORD player = NewPlayer(windows_[0]);
    for (const auto& [name, bytes] : damaged) {
        sound_test::WriteFile(sound_ / name, bytes);
        g_notifications.clear();
        // Captures at the level of the file descriptor, so text written by a C library is caught
        // as well. The capture stays open while the file plays, as decoding may complain later
        // than Open. No fatal check may stand before GetCapturedStderr, which ends it.
        testing::internal::CaptureStderr();
        const DWORD start = GetTickCount();
        lib_.Open(player, Phone(name).c_str());
        lib_.Play(player);
        RunUntil(start + 5000);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "") << name;
        EXPECT_EQ(g_notifications.size(), 1u) << name;
    }
}

// Only WAV and MPEG audio are sounds of the library: an AIFF, FLAC or Ogg file, or an MP3
// behind junk, given an .mp3 name, ends at once, as libsndfile alone would have had it.
TEST_F(AudioLibraryTest, OtherFilesNamedMp3EndAtOnce) {
    // -t names the format outright, because sox would otherwise choose it from the .mp3 extension.
    for (const char* type : {"aiff", "flac", "ogg"}) {
        RunCommand("sox -D -n -r 8000 -c 1 -t " + std::string(type) + " " +
                   Quoted(sound_ / (std::string(type) + ".mp3")) + " synth 0.5 sine 440");
    }
    const std::string mp3 = MakeMp3(sound_ / "good.mp3", "-r 8000 -c 1 -b 16", "0.5");
    sound_test::WriteFile(sound_ / "junk-first.mp3", "junk" + mp3);

    const DWORD player = NewPlayer(windows_[0]);
    // good.mp3 is the control: it shows that the others end at 0 ms because of their content, not
    // because the library refuses the name or the encoder's output. junk-first.mp3 differs from it
    // only by four bytes in front.
    for (const char* name : {"aiff.mp3", "flac.mp3", "ogg.mp3", "junk-first.mp3", "good.mp3"}) {
        g_notifications.clear();
        const DWORD start = GetTickCount();
        lib_.Open(player, Phone(name).c_str());
        lib_.Play(player);
        RunUntil(start + 5000);
        ASSERT_EQ(g_notifications.size(), 1u) << name;
        const DWORD length = g_notifications[0].at - start;
        if (std::string(name) == "good.mp3") {
            EXPECT_NEAR(static_cast<double>(length), 500, 60) << name;
        } else {
            EXPECT_EQ(length, 0u) << name;
        }
    }
}

}  // namespace
