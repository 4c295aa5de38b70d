#include "framework/controls/EfWavePeaks.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/data/EfAudioData.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/BmpTestUtil.h"

namespace {

// A buffer of frames frames whose sample (frame, channel) is signal(frame, channel).
template <class Signal>
void MakeBuffer(CEfAudioData& data, int channels, int bits, long frames, Signal signal) {
    ASSERT_TRUE(data.SetNumChannels(channels, false));
    ASSERT_TRUE(data.SetBitsPerSample(bits, false));
    ASSERT_TRUE(data.SetAudioFrameLength(int(frames), true));
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) data.SetAudioData(f, c, signal(f, c));
}

TEST(EfWavePeaksTest, ColumnsTakeTheirRunsAndTheLastOneWhatIsLeft) {
    CEfAudioData data;
    // A ramp around zero: frame f is f - 500.
    MakeBuffer(data, 1, 16, 1000, [](long f, int) { return f - 500; });
    std::vector<tagEfWavePeak> peaks(351);
    EXPECT_EQ(EfScanWavePeaks(&data, 0, 1000, 128, 351, peaks.data()), 8);
    EXPECT_EQ(peaks[0].iLow, -500);
    EXPECT_EQ(peaks[0].iHigh, 0);  // an all-negative run still reaches the zero line
    EXPECT_EQ(peaks[4].iLow, 0);   // frames 512 to 639: all positive
    EXPECT_EQ(peaks[4].iHigh, 139);
    EXPECT_EQ(peaks[7].iLow, 0);  // the last 104 frames
    EXPECT_EQ(peaks[7].iHigh, 499);

    // From a later frame, to an earlier end than the buffer's, and never past the buffer.
    EXPECT_EQ(EfScanWavePeaks(&data, 900, 950, 20, 351, peaks.data()), 3);
    EXPECT_EQ(peaks[2].iHigh, 449);
    EXPECT_EQ(EfScanWavePeaks(&data, 990, 5000, 4, 351, peaks.data()), 3);
    EXPECT_EQ(peaks[2].iHigh, 499);
    // Fewer columns than runs: the scan stops at the last column.
    EXPECT_EQ(EfScanWavePeaks(&data, 0, 1000, 10, 5, peaks.data()), 5);
}

TEST(EfWavePeaksTest, StereoChannelsAreScannedApart) {
    CEfAudioData data;
    MakeBuffer(data, 2, 16, 4000, [](long f, int c) { return c == 0 ? (f % 7) * 1000 : -(f % 13) * 100; });
    std::vector<tagEfWavePeak> peaks(2 * 10);
    ASSERT_EQ(EfScanWavePeaks(&data, 0, 4000, 400, 10, peaks.data()), 10);
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(peaks[col * 2].iLow, 0);
        EXPECT_EQ(peaks[col * 2].iHigh, 6000);
        EXPECT_EQ(peaks[col * 2 + 1].iLow, -1200);
        EXPECT_EQ(peaks[col * 2 + 1].iHigh, 0);
    }
}

// The fast 16-bit scan and the general one agree, on every run length around the vector width.
TEST(EfWavePeaksTest, EveryDepthGivesThePeaksOfItsSamples) {
    auto signal = [](long f, int c) { return ((f * 7919 + c * 104729) % 60001) - 30000; };
    for (int bits : {16, 24, 32}) {
        CEfAudioData data;
        MakeBuffer(data, 2, bits, 777, signal);
        for (long perColumn : {1, 7, 8, 9, 15, 16, 17, 33, 100}) {
            std::vector<tagEfWavePeak> peaks(2 * 200);
            const int count = EfScanWavePeaks(&data, 3, 777, perColumn, 200, peaks.data());
            ASSERT_EQ(count, std::min<long>(200, (774 + perColumn - 1) / perColumn));
            for (int col = 0; col < count; ++col)
                for (int c = 0; c < 2; ++c) {
                    int32_t lo = 0, hi = 0;
                    for (long f = 3 + col * perColumn; f < std::min(777L, 3 + (col + 1) * perColumn); ++f) {
                        lo = std::min<int32_t>(lo, signal(f, c));
                        hi = std::max<int32_t>(hi, signal(f, c));
                    }
                    EXPECT_EQ(peaks[col * 2 + c].iLow, lo) << bits << " " << perColumn << " " << col;
                    EXPECT_EQ(peaks[col * 2 + c].iHigh, hi) << bits << " " << perColumn << " " << col;
                }
        }
    }
}

TEST(EfWavePeaksTest, NothingToScan) {
    CEfAudioData data;
    std::vector<tagEfWavePeak> peaks(4, {5, 5});
    EXPECT_EQ(EfScanWavePeaks(&data, 0, 100, 10, 4, peaks.data()), 0);  // no buffer
    MakeBuffer(data, 1, 16, 100, [](long, int) { return 1000; });
    EXPECT_EQ(EfScanWavePeaks(&data, 100, 200, 10, 4, peaks.data()), 0);
    EXPECT_EQ(EfScanWavePeaks(&data, 50, 40, 10, 4, peaks.data()), 0);
    EXPECT_EQ(EfScanWavePeaks(nullptr, 0, 100, 10, 4, peaks.data()), 0);
    // A run of no frames reads nothing: every column is quiet.
    EXPECT_EQ(EfScanWavePeaks(&data, 0, 100, 0, 4, peaks.data()), 4);
    for (const tagEfWavePeak& p : peaks) EXPECT_EQ(p.iHigh - p.iLow, 0);
}

// A lane of 63 rows at (1, 2) of a 10 x 70 picture: half 31, the middle at row 33.
class EfWaveLaneTest : public ::testing::Test {
protected:
    static constexpr uint32_t kBack = 0xFF202020, kPen = 0xFF00FF00;
    void SetUp() override { MakeTestBmp(m_mPicture, 10, 70, {kBack}); }
    // The rows of column x drawn in colour.
    std::vector<int> Rows(int x, uint32_t colour = kPen) const {
        std::vector<int> rows;
        for (int y = 0; y < m_mPicture.GetHeight(); ++y)
            if (m_mPicture.GetPixel(x, y) == colour) rows.push_back(y);
        return rows;
    }
    void Draw(const std::vector<tagEfWavePeak>& peaks, int width, int laneHeight, CHfcBmp* image = nullptr) {
        CHfcOffscreenContext dc(&m_mPicture);
        EfDrawWaveLane(&dc, 1, 2, width, laneHeight, peaks.data(), 1, int(peaks.size()), 32767, kPen, image);
    }
    static std::vector<int> Span(int from, int to) {
        std::vector<int> rows;
        for (int y = from; y <= to; ++y) rows.push_back(y);
        return rows;
    }
    CHfcBmp m_mPicture;
};

TEST_F(EfWaveLaneTest, ColumnsSpanTheirPeaksAndAQuietOneMarksTheMiddle) {
    Draw({{-32768, 32767}, {0, 0}, {0, 16384}, {-1000, 0}}, 8, 63);
    EXPECT_EQ(Rows(1), Span(2, 64));   // full scale fills the lane, no further
    EXPECT_EQ(Rows(2), Span(32, 33));  // silence: two pixels at the middle
    EXPECT_EQ(Rows(3), Span(18, 33));  // 16384 * 31 / 32767 = 15 rows up
    EXPECT_EQ(Rows(4), Span(32, 33));  // -1000 truncates to 0: the mark again
    // Then the middle line to the lane's right edge, and not a pixel further.
    for (int x = 5; x <= 8; ++x) EXPECT_EQ(Rows(x), std::vector<int>{33}) << x;
    EXPECT_TRUE(Rows(9).empty());
    EXPECT_TRUE(Rows(0).empty());
}

TEST_F(EfWaveLaneTest, AnEvenLaneHoldsFullScale) {
    Draw({{-32768, 32767}}, 1, 64);  // half 32: -32768 would reach row 2 + 32 + 32 = 66
    EXPECT_EQ(Rows(1), Span(2, 65));
}

TEST_F(EfWaveLaneTest, WithAnImageTheColumnsTakeItsColours) {
    CHfcBmp image;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 63; ++y) pixels.push_back(0xFF000000u + uint32_t(y));
    MakeTestBmp(image, 1, 63, pixels);
    Draw({{0, 16384}, {0, 0}}, 3, 63, &image);
    for (int y = 18; y <= 33; ++y) EXPECT_EQ(m_mPicture.GetPixel(1, y), 0xFF000000u + uint32_t(y - 2)) << y;
    EXPECT_EQ(m_mPicture.GetPixel(1, 17), kBack);
    EXPECT_EQ(m_mPicture.GetPixel(1, 34), kBack);
    EXPECT_EQ(m_mPicture.GetPixel(2, 32), 0xFF00001Eu);
    EXPECT_EQ(Rows(3), std::vector<int>{33});  // the middle line keeps the pen colour
}

}  // namespace

// Zoomed, the lane is drawn on the port's device pixels with a pen of the port's scale: each
// column covers the rows its peak covers at 100 %, at the device rows the rule gives them.
TEST_F(EfWaveLaneTest, AZoomedPortGetsItsColumnsDrawn) {
    const tagHfcScale scale{6};
    ASSERT_TRUE(m_mPicture.CreateScaled(10, 70, scale));
    Draw({{-32768, 32767}, {0, 16384}}, 2, 63);
    const auto drawn = [&](int x) {
        int rows = 0;
        for (int y = 0; y < m_mPicture.GetDeviceHeight(); ++y)
            rows += m_mPicture.GetPixel(scale.Edge(x), y) == kPen;
        return rows;
    };
    EXPECT_EQ(drawn(1), scale.Span(2, 63));
    EXPECT_EQ(drawn(2), scale.Span(18, 16));
}
