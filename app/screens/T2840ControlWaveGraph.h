#pragma once

#include <optional>

#include "framework/controls/EfControlWaveGraph.h"

class CT2840SampleData;

// The Sample Librarian's wave display: the play range of a sample, from play start to play end,
// compressed to the width of the graph (every frame of the range shown), each column coloured
// from the graph image when one is set.
class CT2840ControlWaveGraph : public CEfControlWaveGraph {
public:
    CT2840ControlWaveGraph() = default;
    ~CT2840ControlWaveGraph() override = default;

    // Null keeps the sample shown. The graph is drawn again only when what it would draw differs
    // from what it drew last (another sample, a changed content or play range).
    virtual void SetT2840AudioData(CT2840SampleData* sample, bool redraw);
    // Null keeps the image.
    void SetGraphImage(CHfcBmp* image, bool redraw);
    // The first frame shown, kept within the audio.
    void SetPosition(long frame, bool redraw) override { SetIntValue(int(frame), redraw); }
    long GetPosition() override { return m_iPosition; }
    // Takes the play range and lanes from the sample again, and is to be drawn again when they or
    // the sample's content differ from what was drawn last.
    void UpdateWaveParameter();
    void Draw(CHfcDrawContext* dc) override;

    CT2840SampleData* GetSample() const { return m_pSample; }
    int GetEndFrame() const { return m_iEndFrame; }
    int GetFramesPerColumn() const { return m_iFramesPerColumn; }

protected:
    void DrawWaveform(CHfcDrawContext* dc, int laneTop, int channel);

private:
    // What the drawing reads, but the record's background, which the graph keeps while it stands
    // (a zoom step draws every control again anyway).
    struct tagDrawn {
        const CEfAudioData* pData = nullptr;
        const CHfcBmp* pImage = nullptr;
        uint64_t uSerial = 0, uChanges = 0;
        int32_t iPosition = 0, iEndFrame = 0, iFramesPerColumn = 0, iLanes = 0, iLaneHeight = 0;
        int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
        bool operator==(const tagDrawn&) const = default;
    };
    tagDrawn WhatIsDrawn() const;

    CT2840SampleData* m_pSample = nullptr;
    int32_t m_iEndFrame = 0;
    int32_t m_iFramesPerColumn = 1;
    CHfcBmp* m_pImage = nullptr;
    // What the last drawing showed; none before the first.
    std::optional<tagDrawn> m_mDrawn;
};
