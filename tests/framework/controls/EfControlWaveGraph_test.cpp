#include "framework/controls/EfControlWaveGraph.h"

#include <gtest/gtest.h>

#include "framework/data/EfAudioData.h"
#include "tests/framework/controls/FrameworkControlsTest.h"

namespace {

constexpr uint32_t kPen = 0xFF00FF00;

class EfWaveGraphTest : public FrameworkControlsTest {
protected:
    // A graph of width x height at (10, 10).
    CEfControlWaveGraph* Make(int width, int height) {
        tagEfControlWaveGraphParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 10;
        p.iWidth = width;
        p.iHeight = height;
        p.uWaveColor = kPen;
        return m_mLayer.Make<CEfControlWaveGraph>(p, 19, "graph");
    }
    void Fill(int channels, long frames, int32_t value) {
        m_mData.SetNumChannels(channels, false);
        m_mData.SetBitsPerSample(16, false);
        m_mData.SetAudioFrameLength(int(frames), true);
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) m_mData.SetAudioData(f, c, value);
    }
    // The rows of column x of the layer drawn in the pen colour.
    std::vector<int> PenRows(int x) {
        std::vector<int> rows;
        for (int y = 0; y < 100; ++y)
            if (Pixel(x, y) == kPen) rows.push_back(y);
        return rows;
    }
    CEfAudioData m_mData;
};

TEST_F(EfWaveGraphTest, AStereoBufferGivesTwoLanes) {
    CEfControlWaveGraph* graph = Make(20, 126 / 2);  // 63 rows: lanes of 31
    ASSERT_NE(graph, nullptr);
    Fill(2, 100, 0);
    graph->SetAudioData(&m_mData, true);
    EXPECT_EQ(graph->GetLanes(), 2);
    EXPECT_EQ(graph->GetLaneHeight(), 31);
    graph->SetZoom(1, true);
    graph->Update(false, false);
    // Silence: the two-pixel mark at each lane's middle (15 rows below its top).
    EXPECT_EQ(PenRows(10), (std::vector<int>{24, 25, 55, 56}));
}

TEST_F(EfWaveGraphTest, ColumnsCarryTheZoomsFramesAndThenALine) {
    CEfControlWaveGraph* graph = Make(100, 40);
    ASSERT_NE(graph, nullptr);
    Fill(1, 1000, 16000);  // about half of full scale
    graph->SetAudioData(&m_mData, true);
    graph->Update(false, false);
    // 128 frames a column: eight columns of data, the last of 104 frames, then the middle line.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(PenRows(10 + c).size(), 10u) << c;  // 16000 x 20 / 32767: rows 21 to 30
    for (int c = 8; c < 100; ++c) EXPECT_EQ(PenRows(10 + c), std::vector<int>{30}) << c;
    EXPECT_TRUE(PenRows(110).empty());
}

TEST_F(EfWaveGraphTest, APositionPastTheEndShowsOnlyTheLine) {
    CEfControlWaveGraph* graph = Make(30, 40);
    ASSERT_NE(graph, nullptr);
    Fill(1, 1000, 16000);
    graph->SetAudioData(&m_mData, true);
    graph->SetPosition(5000, true);
    EXPECT_EQ(graph->GetPosition(), 1000);
    graph->Update(false, false);
    for (int c = 0; c < 30; ++c) EXPECT_EQ(PenRows(10 + c), std::vector<int>{30}) << c;
}

TEST_F(EfWaveGraphTest, NothingIsDrawnWithoutABufferAndANullOneKeepsTheLast) {
    CEfControlWaveGraph* graph = Make(30, 40);
    ASSERT_NE(graph, nullptr);
    graph->Update(true, false);
    EXPECT_TRUE(PenRows(10).empty());
    Fill(1, 10, 0);
    graph->SetAudioData(&m_mData, true);
    graph->SetAudioData(nullptr, true);
    EXPECT_EQ(graph->GetAudioData(), &m_mData);
    // A zoom of 0 reads nothing: a quiet mark in every column.
    graph->SetZoom(0, true);
    graph->Update(false, false);
    for (int c = 0; c < 30; ++c) EXPECT_EQ(PenRows(10 + c).size(), 2u) << c;
}

}  // namespace
