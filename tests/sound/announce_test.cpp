// "报时" from the main window's menu on the phone itself, through its event log in virtual
// time: the series spoken, its volume and the one given back, the capture that holds it,
// vibration in place of sound, the prelude values and files that cannot be played, and a
// phone without the audio library.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sound_fixture.h"

namespace {

namespace fs = std::filesystem;
using sound_testing::AudioFiles;
using sound_testing::EventMs;
using sound_testing::PhoneRun;

// The menu's first entry, "报时", a second after the start.
const char kAnnounce[] = "wait 1s\nkey softright\nkey action\nwait 8s\n";

std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& events, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The 16-bit mono samples of a PCM WAV file (the recordings and the capture alike).
std::vector<std::int16_t> Samples(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    std::vector<std::int16_t> samples;
    const std::size_t data = bytes.find("data");
    if (data == std::string::npos) return samples;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(
            static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

TEST(AnnounceTest, AtHalfPastTwoTheTimeIsSpokenAtFullVolumeAndTheVolumeComesBack) {
    PhoneRun phone;
    const fs::path capture = phone.device().parent_path() / "capture.wav";
    const auto events = phone.Run("2007-05-10T14:30:00", kAnnounce, capture);
    const std::vector<std::string> series = {
        "ReSound\\Orlivan.wav", "Sound\\Orlivan.wav", "Sound\\10.wav",  "Sound\\4.wav",
        "Sound\\Order.wav",     "Sound\\30.wav",      "Sound\\Cent.wav"};
    EXPECT_EQ(AudioFiles(events, "play"), series);
    EXPECT_EQ(AudioFiles(events, "end"), series);

    // The volume first, the "Close" start of the program, then the series; after its last
    // end the volume saved before it.
    std::vector<std::string> order;
    for (const auto& e : events) {
        const std::string ev = e.value("ev", "");
        if (ev == "volume") order.push_back("volume " + std::to_string(e["value"].get<long>()));
        if (ev == "process" && e["action"] == "start")
            order.push_back("start " + e["args"].get<std::string>());
        if (ev == "audio" && e["action"] == "play") order.push_back("play");
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "volume 65535");
    EXPECT_EQ(order[1], "start Close");
    EXPECT_EQ(order[2], "play");
    EXPECT_EQ(order.back(), "volume 4294967295");
    const auto volumes = Of(events, "volume");
    const auto audio = Of(events, "audio");
    EXPECT_EQ(EventMs(volumes.back()), EventMs(audio.back()));

    // The capture holds each recording where it was played, at full volume.
    const std::vector<std::int16_t> heard = Samples(capture);
    const long start = 14L * 3600 * 1000 + 30L * 60 * 1000;
    for (const auto& e : audio) {
        if (e["action"] != "play") continue;
        std::string file = e["file"].get<std::string>();
        for (char& c : file)
            if (c == '\\') c = '/';
        const auto recording = Samples(phone.device() / "fs" / file.substr(1));
        ASSERT_FALSE(recording.empty()) << file;
        const std::size_t at = static_cast<std::size_t>(EventMs(e) - start) * 22050 / 1000;
        ASSERT_LE(at + recording.size(), heard.size()) << file;
        long differing = 0;
        for (std::size_t i = 0; i < recording.size(); ++i) {
            if (std::abs(heard[at + i] - recording[i]) > 2) ++differing;
        }
        EXPECT_LT(differing, static_cast<long>(recording.size() / 100)) << file;
    }
    // And silence before it.
    for (std::size_t i = 0; i < 22050; ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST(AnnounceTest, AWholeHourIsSpokenAsTheHourAlone) {
    PhoneRun phone;
    const auto events = phone.Run("2007-05-10T08:00:00", kAnnounce);
    EXPECT_EQ(AudioFiles(events, "play"),
              (std::vector<std::string>{"ReSound\\Orlivan.wav", "Sound\\Orlivan.wav",
                                        "Sound\\8.wav", "Sound\\Order.wav"}));
}

TEST(AnnounceTest, ASecondAnnouncementWhileTheFirstIsSpokenDoesNothing) {
    PhoneRun phone;
    const auto events = phone.Run("2007-05-10T21:07:00",
                                  "wait 1s\nkey softright\nkey action\nwait 2s\n"
                                  "key softright\nkey action\nwait 8s\n");
    EXPECT_EQ(AudioFiles(events, "play"),
              (std::vector<std::string>{"ReSound\\Orlivan.wav", "Sound\\Orlivan.wav",
                                        "Sound\\20.wav", "Sound\\1.wav", "Sound\\Order.wav",
                                        "Sound\\7.wav", "Sound\\Cent.wav"}));
}

// Volume mode "振动": two seconds of vibration and nothing spoken. Prelude "振动": half a
// second of it while the time is spoken.
TEST(AnnounceTest, VibrationInPlaceOfTheSoundOrOfThePrelude) {
    const struct Case {
        bool volumeVibrates;
        long vibrateMs;
        bool spoken;
    } cases[] = {{true, 2000, false}, {false, 500, true}};
    for (const Case& c : cases) {
        PhoneRun phone;
        if (c.volumeVibrates)
            phone.SetDword("VolumeOrlivan", 0);
        else
            phone.SetString("AudioOrlivan", "振动");
        const auto events = phone.Run("2007-05-10T14:30:00", kAnnounce);
        const auto vibrations = Of(events, "vibrate");
        ASSERT_EQ(vibrations.size(), 2u);
        EXPECT_TRUE(vibrations[0]["on"].get<bool>());
        EXPECT_FALSE(vibrations[1]["on"].get<bool>());
        EXPECT_EQ(EventMs(vibrations[1]) - EventMs(vibrations[0]), c.vibrateMs);
        const auto plays = AudioFiles(events, "play");
        if (!c.spoken) {
            EXPECT_TRUE(plays.empty());
            continue;
        }
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.front(), "Sound\\Orlivan.wav");
        const auto audio = Of(events, "audio");
        EXPECT_EQ(EventMs(audio.front()), EventMs(vibrations[0])) << "at the same moment";
    }
}

// Prelude values that name no file, and files that cannot be played: the prelude is left
// out or ends at once, and the time is spoken all the same. A value too long to read counts
// as absent: the default prelude plays.
TEST(AnnounceTest, ABadPreludeLeavesTheSpokenTimeAsItIs) {
    const std::vector<std::string> spoken = {"Sound\\Orlivan.wav", "Sound\\10.wav",
                                             "Sound\\4.wav",       "Sound\\Order.wav",
                                             "Sound\\30.wav",      "Sound\\Cent.wav"};
    const struct Case {
        std::string value;
        std::string file;        // written into ReSound under this name, or none
        std::string bytes;       // its content
        std::string plays = "";  // the prelude played instead of `file`'s
    } cases[] = {
        {"Orlivan.wav", "", ""},
        {"ReSound\\..", "", ""},
        {"ReSound\\..\\..\\..\\Windows\\Ring.wav", "", ""},
        {"ReSound\\" + std::string(292, 'a'), "", "", "ReSound\\Orlivan.wav"},
        {"ReSound\\" + std::string(245, 'b') + ".wav", "", ""},
        {"ReSound\\empty.wav", "empty.wav", ""},
        {"ReSound\\text.wav", "text.wav", "not a sound, only words\n"},
        {"ReSound\\truncated.wav", "truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt "},
        {"ReSound\\renamed.mp3", "renamed.mp3", "RIFF, or an MP3 or neither"},
    };
    for (const Case& c : cases) {
        PhoneRun phone;
        if (!c.file.empty()) {
            std::ofstream(phone.programFolder() / "ReSound" / c.file, std::ios::binary) << c.bytes;
        }
        phone.SetString("AudioOrlivan", c.value);
        const auto events = phone.Run("2007-05-10T14:30:00", kAnnounce);
        std::vector<std::string> expected = spoken;
        if (!c.plays.empty()) {
            expected.insert(expected.begin(), c.plays);
        } else if (!c.file.empty()) {
            expected.insert(expected.begin(), "ReSound\\" + c.file);
        }
        EXPECT_EQ(AudioFiles(events, "play"), expected) << c.value.substr(0, 40);
        EXPECT_EQ(AudioFiles(events, "end"), expected) << c.value.substr(0, 40);
        const auto volumes = Of(events, "volume");
        ASSERT_FALSE(volumes.empty());
        EXPECT_EQ(volumes.back()["value"], 4294967295u) << "the volume comes back";
    }
}

// Without the library the start says so once; the phone runs on, and an announcement
// changes the volume for its moment and gives it back.
TEST(AnnounceTest, WithoutTheAudioLibraryTheStartSaysSoAndThePhoneRunsOn) {
    PhoneRun phone;
    fs::remove(phone.programFolder() / "Audiodll.dll");
    const fs::path dump = phone.device().parent_path() / "windows.json";
    const auto events = phone.Run(
        "2007-05-10T14:30:00", "wait 1s\nwindows " + dump.string() +
                                   "\nkey softleft\nwait 1s\nkey softright\nkey action\nwait 8s\n");
    // The message is the dialog in front of the program's windows.
    const nlohmann::json windows = nlohmann::json::parse(ReadFile(dump));
    const nlohmann::json* box = nullptr;
    for (const auto& w : windows["windows"]) {
        if (w["class"] == "Dialog" && w["visible"].get<bool>()) {
            box = &w;
            break;
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["title"], "找不到AudioDll.dll");
    bool textFound = false;
    for (const auto& child : (*box)["children"])
        if (child["text"] == "请先安装AudioDll.dll，否则声音将不正常！") textFound = true;
    EXPECT_TRUE(textFound);

    int boxes = 0;
    bool mainShown = false;
    for (const auto& e : Of(events, "window")) {
        if (e["action"] == "show" && e["title"] == "找不到AudioDll.dll") ++boxes;
        if (e["action"] == "show" && e["title"] == "鸣钟精灵 ") mainShown = true;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(Of(events, "audio").empty());
    const auto volumes = Of(events, "volume");
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0]["value"], 65535);
    EXPECT_EQ(volumes[1]["value"], 4294967295u);
}

}  // namespace
