#include "tests/e2e/ScreenshotDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "tests/support/TempDir.h"

// What the screenshots are to show, read back as the editor opens the document.
TEST(ScreenshotDocument, OpensWithTheLoopItsMemoriesAndAssignments) {
    CTestTempDir dir;
    const std::string path = WriteScreenshotDocument(dir.Path());
    ASSERT_EQ(path, dir.PathOf("Live Set.q7a"));
    CT2840AllData document;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&document, path.c_str()), 2);

    // Bank A: the import found the loop's tempo and beats; two slices are off.
    CT2840SampleData* loop = document.GetSampleData(0);
    EXPECT_EQ(loop->GetSampleType(), 1);
    EXPECT_NEAR(loop->GetOriginalTempo(), 125.0, 1e-3);
    EXPECT_EQ(loop->GetBeatDirect(), 8);
    EXPECT_EQ(loop->GetPlayLength(), 184320);
    for (int slice = 0; slice < 8; ++slice)
        EXPECT_EQ(loop->GetSliceTrigger(slice), slice == 3 || slice == 6 ? 0 : 1) << slice;
    // Loud beside silence: the hits, not a level at which the wave shows nothing.
    int32_t peak = 0;
    for (long f = 0; f < loop->GetPlayLength(); ++f)
        for (int channel = 0; channel < 2; ++channel)
            peak = std::max<int32_t>(peak, std::abs(loop->GetAudioData(f, channel)));
    EXPECT_GT(peak, 28000);

    // Bank B: a one-shot; C and D empty.
    EXPECT_EQ(document.GetSampleData(1)->GetSampleType(), 0);
    EXPECT_EQ(document.GetSampleData(1)->GetPlayLength(), 72000);
    EXPECT_EQ(document.GetSampleData(2)->GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(document.GetSampleData(3)->GetLoadedSampleFrameLength(), 0);

    // Every memory has a program of its own choosing and a recorded motion.
    CT2840AllData fresh;
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(document.GetProgramMemoryData(i)->GetProgramNumber(),
                  fresh.GetProgramMemoryData(i)->GetProgramNumber())
            << i;
        EXPECT_GT(document.GetProgramMemoryData(i)->GetPadMotionLengthByMSec(), 950) << i;
    }

    // The controller the external-controller page opens on (memory 1's button) and a few others
    // are assigned anew; the rest keep their defaults.
    int changed = 0;
    for (int controller = 0; controller < 16; ++controller) {
        tagT2840ExtAssignBlock now{}, before{};
        ASSERT_TRUE(document.GetGlobalData()->GetExtCtrlData(&now, controller));
        ASSERT_TRUE(fresh.GetGlobalData()->GetExtCtrlData(&before, controller));
        const bool differs = std::memcmp(now.aucAssign, before.aucAssign, 4) != 0;
        EXPECT_TRUE(differs || controller != 4);
        changed += differs;
    }
    EXPECT_EQ(changed, 4);
}
