// The program's settings saved while the process is killed at random moments: the key
// holds the settings of the save before or of the one cut short, never a mix.
#include <gtest/gtest.h>

#include "settings/context_mgr.h"
#include "settings_fixture.h"
#include "testing/kill_at_random.h"

namespace {

// Every number of the settings made `generation`, times made generation seconds.
void Stamp(CContextMgr* ctx, DWORD generation) {
    ctx->m_dwVolumeAlarm = generation;
    ctx->m_dwVolumeReport = generation;
    ctx->m_dwVolumeHalf = generation;
    ctx->m_dwVolumeOrlivan = generation;
    ctx->m_dwVolumeCount = generation;
    ctx->m_dwHotKeyVk = generation;
    for (int i = 0; i < TASK_SLOT_COUNT; ++i) {
        ctx->m_dwMode[i] = generation % 7;
        ctx->m_nStartTime[i] = static_cast<int>(generation);
        ctx->m_nEndTime[i] = static_cast<int>(generation);
    }
}

// The one generation all the settings hold; 0 when they are mixed.
DWORD Generation(const CContextMgr& ctx) {
    const DWORD g = ctx.m_dwVolumeAlarm;
    bool same = ctx.m_dwVolumeReport == g && ctx.m_dwVolumeHalf == g &&
                ctx.m_dwVolumeOrlivan == g && ctx.m_dwVolumeCount == g && ctx.m_dwHotKeyVk == g;
    for (int i = 0; i < TASK_SLOT_COUNT; ++i) {
        same = same && ctx.m_dwMode[i] == g % 7 && ctx.m_nStartTime[i] == static_cast<int>(g) &&
               ctx.m_nEndTime[i] == static_cast<int>(g);
    }
    return same ? g : 0;
}

class ContextMgrCrashTest : public SettingsTest {};

TEST_F(ContextMgrCrashTest, ASaveKilledAtAnyMomentLeavesTheSettingsBeforeOrAfterIt) {
    {
        CContextMgr ctx;
        Stamp(&ctx, 100);
        ctx.Save();
    }
    const int kills = testing_support::CrashKills(60);
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        CContextMgr before;
        before.Load();
        const DWORD old = Generation(before);
        ASSERT_NE(old, 0u);
        DWORD next = old;
        killed += testing_support::KillDuringStep(
            [&] {
                CContextMgr ctx;
                Stamp(&ctx, ++next);
                ctx.Save();
                return true;
            },
            1 + i % 3, static_cast<std::uint32_t>(i));
        CContextMgr after;
        after.Load();
        ASSERT_NE(Generation(after), 0u) << "mixed settings after kill " << i;
        ASSERT_GT(Generation(after), old) << "the saves the child finished are kept";
    }
    EXPECT_EQ(killed, kills);
}

}  // namespace
