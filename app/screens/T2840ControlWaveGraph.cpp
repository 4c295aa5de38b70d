/*
 * Shows the play range of a sample, compressed to the width of the control. UpdateWaveParameter
 * derives the range, lanes and scale from the sample, then compares a snapshot of everything the
 * drawing reads with the one Draw kept last, and marks the control dirty only on a difference. The
 * sample is held by plain pointer, so it must outlive its use here.
 */
#include "app/screens/T2840ControlWaveGraph.h"

#include <algorithm>

#include "app/data/T2840SampleData.h"

void CT2840ControlWaveGraph::SetT2840AudioData(CT2840SampleData* sample, bool) {
    if (!sample) return;
    m_pSample = sample;
    m_pData = sample;
    // Dirty where it is to be drawn again: the page shows its bank each time it is shown.
    UpdateWaveParameter();
}

void CT2840ControlWaveGraph::SetGraphImage(CHfcBmp* image, bool redraw) {
    if (!image) return;
    m_pImage = image;
    if (redraw) SetDirty(true);
}

void CT2840ControlWaveGraph::UpdateWaveParameter() {
    if (!m_pSample) return;
    const int frames = std::max(m_pSample->GetAudioFrameLength(), 0);
    const int width = m_mRect.right - m_mRect.left;
    // At least one lane, which also keeps the lane height division below from dividing by zero.
    m_iLanes = std::clamp(m_pSample->GetNumChannels(), 1, 2);
    m_iMinValue = 0;
    m_iMaxValue = frames;
    m_iPosition = m_iValue = std::clamp(m_pSample->GetPlayStartPoint(), 0, frames);
    m_iEndFrame = m_pSample->GetPlayEndPoint();
    m_iLaneHeight = (m_mRect.bottom - m_mRect.top) / m_iLanes;
    // Rounded up, so that the columns reach the last frame of the range: cut down, a range of 701
    // frames on 351 columns would show only its first 351.
    const int64_t length = std::max(m_pSample->GetPlayLength(), 0);
    // At least 1, even for an empty range. The 64-bit sum keeps the rounding from overflowing on
    // very long ranges.
    m_iFramesPerColumn = width > 0 ? int(std::max<int64_t>(1, (length + width - 1) / width)) : 1;
    // Compared last, because the snapshot reads the members set above. Before the first drawing
    // there is nothing to compare with, so the control becomes dirty.
    if (!m_mDrawn || !(*m_mDrawn == WhatIsDrawn())) SetDirty(true);
}

CT2840ControlWaveGraph::tagDrawn CT2840ControlWaveGraph::WhatIsDrawn() const {
    tagDrawn drawn;
    drawn.pData = m_pData;
    drawn.pImage = m_pImage;
    if (m_pData) {
        // The pointer alone would miss an edit made inside the same sample; the serial and change
        // count reveal it.
        drawn.uSerial = m_pData->GetSerial();
        drawn.uChanges = m_pData->GetChangeCount();
    }
    drawn.iPosition = m_iPosition;
    drawn.iEndFrame = m_iEndFrame;
    drawn.iFramesPerColumn = m_iFramesPerColumn;
    drawn.iLanes = m_iLanes;
    drawn.iLaneHeight = m_iLaneHeight;
    drawn.iLeft = m_mRect.left;
    drawn.iTop = m_mRect.top;
    drawn.iRight = m_mRect.right;
    drawn.iBottom = m_mRect.bottom;
    return drawn;
}

void CT2840ControlWaveGraph::DrawWaveform(CHfcDrawContext* dc, int laneTop, int channel) {
    // The play end is cut to the audio length, so no frame past the data is asked for.
    const long last = std::min<long>(m_iEndFrame, m_pData->GetAudioFrameLength());
    DrawLane(dc, laneTop, channel, m_iPosition, last, m_iFramesPerColumn, m_pImage);
}

void CT2840ControlWaveGraph::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible || !m_pData) return;
    for (int lane = 0; lane < m_iLanes; ++lane) DrawWaveform(dc, lane * m_iLaneHeight, lane);
    // Taken only after a real drawing. A hidden graph returns earlier and keeps its old snapshot,
    // so a later update still finds the difference.
    m_mDrawn = WhatIsDrawn();
}
