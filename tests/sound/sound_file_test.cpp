// Stored sound-file values turned into the path that plays, or into "振动" and "无".
#include <gtest/gtest.h>

#include <string>

#include "app/app_helpers.h"
#include "sound/event_sounds.h"
#include "sound/sound_fixture.h"

namespace {

using SoundFileTest = sound_testing::SoundPhoneTest;

const std::u16string kFolder = u"\\Program Files\\鸣钟精灵\\";

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST_F(SoundFileTest, ValuesBecomePathsOrVibrationOrNothing) {
    const std::u16string longName(250, u'a');
    const struct Case {
        std::u16string value;
        const char16_t* defaultValue;
        int rc;
        std::u16string path;  // when rc is 1
    } cases[] = {
        {u"振动", u"ReSound\\Alarm.wav", SOUND_FILE_VIBRATE, u""},
        {u"无", u"ReSound\\Alarm.wav", SOUND_FILE_NONE, u""},
        {u"ReSound\\Report.wav", nullptr, SOUND_FILE_PATH, kFolder + u"ReSound\\Report.wav"},
        {u"ReSound\\Bell.mp3", nullptr, SOUND_FILE_PATH, kFolder + u"ReSound\\Bell.mp3"},
        // Empty: the event's default.
        {u"", u"ReSound\\Remind.wav", SOUND_FILE_PATH, kFolder + u"ReSound\\Remind.wav"},
        {u"", nullptr, SOUND_FILE_NONE, u""},
        // The system folder's form stays as it is; the system finds it from the root.
        {u"Windows\\Ring.wav", nullptr, SOUND_FILE_PATH, u"Windows\\Ring.wav"},
        // The first character alone chooses the folder; the file is the last element.
        {u"Rubbish\\deep\\Alarm.wav", nullptr, SOUND_FILE_PATH, kFolder + u"ReSound\\Alarm.wav"},
        {u"WhatEver\\x.wav", nullptr, SOUND_FILE_PATH, u"Windows\\x.wav"},
        {u"resound\\Alarm.wav", nullptr, SOUND_FILE_PATH, u"\\Alarm.wav"},
        {u"\\Storage\\My Music\\song.mp3", nullptr, SOUND_FILE_PATH, u"\\song.mp3"},
        // A way out of the folder is cut at the last element.
        {u"ReSound\\..\\..\\Windows\\Ring.wav", nullptr, SOUND_FILE_PATH,
         kFolder + u"ReSound\\Ring.wav"},
        // Values that name no file at all.
        {u"Alarm.wav", u"ReSound\\Alarm.wav", SOUND_FILE_NONE, u""},
        {u"ReSound\\", nullptr, SOUND_FILE_NONE, u""},
        {u"ReSound\\..", nullptr, SOUND_FILE_NONE, u""},
        {u"ReSound\\.", nullptr, SOUND_FILE_NONE, u""},
        // A path that would not fit 259 characters is not cut into another one.
        {u"ReSound\\" + longName, nullptr, SOUND_FILE_NONE, u""},
        {u"X\\" + longName, nullptr, SOUND_FILE_PATH, u"\\" + longName},
    };
    for (const Case& c : cases) {
        WCHAR value[MAX_PATH] = {};
        ASSERT_LT(c.value.size(), static_cast<std::size_t>(MAX_PATH));
        std::copy(c.value.begin(), c.value.end(), value);
        EXPECT_EQ(GetSoundFile(value, c.defaultValue), c.rc) << Narrow(c.value);
        if (c.rc == SOUND_FILE_PATH) {
            EXPECT_EQ(std::u16string(value), c.path) << Narrow(c.value);
        }
    }
}

// A stored value too long for any path counts as absent: the event plays its default.
// One that fits but names no file safely plays nothing.
TEST_F(SoundFileTest, AnOverLongStoredValueGivesTheDefault) {
    const struct Case {
        std::u16string stored;
        int rc;
        std::u16string path;
    } cases[] = {
        {u"ReSound\\" + std::u16string(300, u'a') + u".wav", SOUND_FILE_PATH,
         kFolder + u"ReSound\\Alarm.wav"},
        {std::u16string(260, u'x'), SOUND_FILE_PATH, kFolder + u"ReSound\\Alarm.wav"},
        {std::u16string(259, u'x'), SOUND_FILE_NONE, u""},
        {u"ReSound\\..", SOUND_FILE_NONE, u""},
    };
    for (const Case& c : cases) {
        SetSetting(u"AudioAlarm", c.stored);
        SetSetting(u"VolumeAlarm", 6);
        WCHAR file[MAX_PATH] = {};
        int rc = -9;
        OnProgram([&] { rc = PrepareEventSound(ES_ALARM, nullptr, file); });
        EXPECT_EQ(rc, c.rc) << c.stored.size();
        if (c.rc == SOUND_FILE_PATH) {
            EXPECT_EQ(std::u16string(file), c.path) << c.stored.size();
        }
    }
}

}  // namespace
