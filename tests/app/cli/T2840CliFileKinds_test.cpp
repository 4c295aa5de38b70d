/*
 * Checks the notice about audio cut to a full bank's length, for file lengths from over an hour
 * down to a negative one.
 */
#include "app/cli/T2840CliFileKinds.h"

#include <gtest/gtest.h>

#include "app/data/T2840SampleData.h"

namespace {

TEST(CliCutText, GivesWhatWasKeptAndTheFilesLength) {
    CT2840SampleData bank;
    bank.Clear();
    bank.SetLoadedSampleFrameLength(CT2840SampleData::kMaxFrames);
    // Fractions are dropped, so 93.9 s reads 1:33, not 1:34; 5592.4 s shows hours too, and a
    // negative length leaves out the total.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {5592.4, "longer than a bank holds: the first 13.99 s of 1:33:12 kept"},
        {93.9, "longer than a bank holds: the first 13.99 s of 1:33 kept"},
        {14.5, "longer than a bank holds: the first 13.99 s of 0:14 kept"},
        {-1.0, "longer than a bank holds: the first 13.99 s kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(T2840CliCutText(&bank, {true, c.seconds}), c.text);
}

}  // namespace
