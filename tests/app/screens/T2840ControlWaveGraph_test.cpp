#include "app/screens/T2840ControlWaveGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/data/T2840SampleData.h"
#include "tests/app/screens/ScreenControlsTest.h"

namespace {

constexpr uint32_t kPen = 0xFF00FF00;

// The Sample Librarian's graph: 351 x 126 at (10, 10).
class T2840WaveGraphTest : public ScreenControlsTest {
protected:
    void SetUp() override {
        ScreenControlsTest::SetUp();
        tagEfControlWaveGraphParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 10;
        p.iWidth = 351;
        p.iHeight = 126;
        p.uWaveColor = kPen;
        int next = 0;
        ASSERT_TRUE(m_mPage.CreateT2840WaveGraphs(&p, nullptr, 1, next, nullptr));
        m_pGraph = dynamic_cast<CT2840ControlWaveGraph*>(m_mPage.EfGetControl(0));
        ASSERT_NE(m_pGraph, nullptr);
    }
    // A sample whose play range is frames long from start, silent but for the spikes given.
    void MakeSample(int channels, long start, long frames) {
        m_mSample.Clear();
        m_mSample.SetNumChannels(channels, true);
        m_mSample.SetSampleType(0);  // one shot: the range is the loaded length
        m_mSample.SetLoadedSampleFrameLength(frames);
        m_mSample.SetPlayStartPoint(start);
        ASSERT_EQ(m_mSample.GetPlayLength(), frames);
    }
    std::vector<int> PenRows(int column) {
        std::vector<int> rows;
        for (int y = 10; y < 136; ++y)
            if (Pixel(10 + column, y) == kPen) rows.push_back(y);
        return rows;
    }
    // The columns whose mark reaches above the middle of the first lane (row 10 + 31).
    std::vector<int> LoudColumns() {
        std::vector<int> columns;
        for (int c = 0; c < 351; ++c) {
            const std::vector<int> rows = PenRows(c);
            if (!rows.empty() && rows.front() < 10 + 31 - 1) columns.push_back(c);
        }
        return columns;
    }
    void Draw() {
        m_pGraph->SetT2840AudioData(&m_mSample, true);
        m_pGraph->Update(true, false);
    }

    CT2840SampleData m_mSample;
    CT2840ControlWaveGraph* m_pGraph = nullptr;
};

// 701 frames on 351 columns: two a column, so the last frame has a column of its own.
TEST_F(T2840WaveGraphTest, EveryFrameOfThePlayRangeIsShown) {
    MakeSample(2, 0, 701);
    m_mSample.SetAudioData(700, 0, 30000);
    m_mSample.SetAudioData(0, 0, 30000);
    Draw();
    EXPECT_EQ(m_pGraph->GetFramesPerColumn(), 2);
    EXPECT_EQ(LoudColumns(), (std::vector<int>{0, 350}));
}

TEST_F(T2840WaveGraphTest, TheRangeStartsAtPlayStartAndAShortOneEndsInALine) {
    MakeSample(1, 100, 200);
    m_mSample.SetAudioData(99, 0, 30000);   // before the range
    m_mSample.SetAudioData(100, 0, 30000);  // its first frame
    m_mSample.SetAudioData(300, 0, 30000);  // just after it
    Draw();
    EXPECT_EQ(m_pGraph->GetLanes(), 1);
    EXPECT_EQ(m_pGraph->GetLaneHeight(), 126);
    EXPECT_EQ(m_pGraph->GetFramesPerColumn(), 1);
    std::vector<int> loud;
    for (int c = 0; c < 351; ++c)
        if (PenRows(c).size() > 2) loud.push_back(c);
    EXPECT_EQ(loud, std::vector<int>{0});
    // Silence inside the range: the two-pixel mark at the middle (row 10 + 63); past it, the line.
    EXPECT_EQ(PenRows(5), (std::vector<int>{72, 73}));
    EXPECT_EQ(PenRows(199), (std::vector<int>{72, 73}));
    EXPECT_EQ(PenRows(200), std::vector<int>{73});
    EXPECT_EQ(PenRows(350), std::vector<int>{73});
}

TEST_F(T2840WaveGraphTest, TheGraphImageColoursTheColumns) {
    MakeSample(2, 0, 351);
    for (long f = 0; f < 351; ++f) m_mSample.SetAudioData(f, 0, 32767);
    CHfcBmp* image = GetBitmap("WaveGraphImage");
    ASSERT_NE(image, nullptr);
    m_pGraph->SetGraphImage(image, true);
    m_pGraph->SetGraphImage(nullptr, true);  // keeps the image
    Draw();
    // Full scale in the first lane: rows 10 to 41 taken from the image's column 0, rows 0 to 31.
    for (int y = 0; y <= 31; ++y) EXPECT_EQ(Pixel(10 + 100, 10 + y), image->GetPixel(0, y)) << y;
    // Without a sample the graph keeps what it showed and draws nothing new.
    m_pGraph->SetT2840AudioData(nullptr, true);
    EXPECT_EQ(m_pGraph->GetSample(), &m_mSample);
}

TEST_F(T2840WaveGraphTest, PositionIsTheFirstFrameShown) {
    MakeSample(2, 500, 1000);
    Draw();
    EXPECT_EQ(m_pGraph->GetPosition(), 500);
    m_pGraph->SetPosition(1 << 30, false);
    EXPECT_EQ(m_pGraph->GetPosition(), m_mSample.GetAudioFrameLength());
}

// Shown again with nothing changed, the graph is not drawn again; any change of what it draws
// (the frames, written or reached for writing, exchanged, the play range, another sample) has it
// drawn again, and a drawing only of what is dirty then shows the new wave, never the old one.
TEST_F(T2840WaveGraphTest, TheGraphIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    CT2840SampleData other;
    const struct {
        const char* change;
        std::function<void()> make;
        bool redrawn;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a frame written", [&] { m_mSample.SetAudioData(50, 0, 30000); }, true},
        {"the frames reached for writing", [&] { m_mSample.GetAudioDataPtr(); }, true},
        {"the frames read", [&] { std::as_const(m_mSample).GetAudioDataPtr(); }, false},
        {"the buffer exchanged", [&] { m_mSample.SwapAudioData(other); }, true},
        {"the play start", [&] { m_mSample.SetPlayStartPoint(2); }, true},
        {"the length", [&] { m_mSample.SetLoadedSampleFrameLength(300); }, true},
    };
    for (const auto& c : cases) {
        MakeSample(1, 0, 351);
        other.Clear();
        other.SetNumChannels(1, true);
        other.SetAudioFrameLength(351, true);
        for (long f = 0; f < 351; ++f) other.SetAudioData(f, 0, 30000);
        Draw();
        ASSERT_FALSE(m_pGraph->IsDirty());
        c.make();
        m_pGraph->SetT2840AudioData(&m_mSample, true);
        EXPECT_EQ(m_pGraph->IsDirty(), c.redrawn) << c.change;
        // What an idle pass draws: the dirty controls only.
        m_pGraph->Update(false, false);
        const std::vector<int> shown = LoudColumns();
        m_pGraph->Update(true, false);
        EXPECT_EQ(shown, LoudColumns()) << c.change;
    }
    // The same content in another sample object is another sample.
    MakeSample(1, 0, 351);
    Draw();
    CT2840SampleData copy;
    ASSERT_TRUE(copy.Assign(&m_mSample));
    m_pGraph->SetT2840AudioData(&copy, true);
    EXPECT_TRUE(m_pGraph->IsDirty());
}

}  // namespace
