/*
 * Draws audio as one horizontal lane per channel, beginning at a frame that is also the control's
 * value. SetAudioData takes the lane count and value range from the data, and Draw then goes
 * through the lanes from the top. The first lane scans the peaks of all channels into a shared
 * array that the later lanes reuse. Mouse presses only go to the listener and do not move the
 * position here.
 */
#include "framework/controls/EfControlWaveGraph.h"

#include <algorithm>

#include "framework/controls/EfControlResources.h"
#include "framework/data/EfAudioData.h"
#include "platform/ui/HfcDrawContext.h"

CEfControlWaveGraph::~CEfControlWaveGraph() {
    if (m_bCreated) Destroy();
}

bool CEfControlWaveGraph::Create(const tagEfControlWaveGraphParam* record, int id, int type,
                                 tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    m_mRect = {record->iX, record->iY, record->iX + record->iWidth, record->iY + record->iHeight};
    ComputeOuterRect();
    // The range stands at 0 to 127 only until audio arrives; UpdateWaveParameter then replaces it
    // with 0 to the frame count.
    m_iMinValue = 0;
    m_iMaxValue = 127;
    m_iId = id;
    m_iUserValue = type;
    m_iLanes = 1;
    m_iZoom = kDefaultZoom;
    m_iLaneHeight = record->iHeight;
    m_iPosition = m_iValue = 0;
    m_pData = nullptr;
    m_bDirty = true;
    m_bCreated = true;
    m_bEnabled = true;
    return true;
}

bool CEfControlWaveGraph::Destroy() {
    // The audio data is borrowed: the pointer is dropped, not freed, so the data must live until
    // then or until it is replaced.
    m_pData = nullptr;
    ResetInformation();
    return CHfcControl::Destroy();
}

void CEfControlWaveGraph::SetAudioData(CEfAudioData* data, bool redraw) {
    // Null keeps the current data; it does not clear the graph.
    if (!data) return;
    m_pData = data;
    UpdateWaveParameter();
    if (redraw) SetDirty(true);
}

void CEfControlWaveGraph::UpdateWaveParameter() {
    if (!m_pData) return;
    const int frames = std::max(m_pData->GetAudioFrameLength(), 0);
    m_iLanes = m_pData->GetNumChannels();
    // Shorter data pulls the position back: 5000 becomes 3000 when only 3000 frames are left.
    m_iPosition = std::clamp(m_iPosition, 0, frames);
    m_iValue = m_iPosition;
    // Whole-number division can leave rows unused at the bottom: 101 rows for 2 channels give
    // lanes of 50.
    m_iLaneHeight = m_iLanes > 0 ? (m_mRect.bottom - m_mRect.top) / m_iLanes : 0;
    m_iMinValue = 0;
    m_iMaxValue = frames;
}

void CEfControlWaveGraph::SetIntValue(int value, bool redraw) {
    value = std::min(std::max(value, m_iMinValue), m_iMaxValue);
    if (value == m_iValue && value == m_iPosition) return;
    m_iValue = m_iPosition = value;
    if (redraw) SetDirty(true);
}

void CEfControlWaveGraph::SetZoom(int framesPerColumn, bool redraw) {
    // A larger number shows more audio: 100 frames a column over 300 columns cover 30000 frames.
    m_iZoom = framesPerColumn;
    if (redraw) SetDirty(true);
}

void CEfControlWaveGraph::DrawLane(CHfcDrawContext* dc, int laneTop, int channel, long first, long last,
                                   long framesPerColumn, CHfcBmp* image) {
    const int channels = m_pData->GetNumChannels();
    const int32_t full = m_pData->GetMaxValue();
    const int width = m_mRect.right - m_mRect.left;
    // The lane count was taken when the data was last read, so a channel may no longer exist by
    // the time it is drawn.
    if (channels < 1 || full <= 0 || width <= 0 || channel >= channels) return;
    const int top = m_mRect.top + laneTop;
    // The lane's background from the record's background point, as everything of the control.
    if (m_mRecord.pBackground)
        dc->CopyBmp(m_mRect.left, top, width, m_iLaneHeight, m_mRecord.pBackground, m_mRecord.iBackX,
                    m_mRecord.iBackY + laneTop);
    // The peaks of every channel come from one pass, made for the first lane drawn.
    if (channel == 0 || m_aPeaks.size() != size_t(width) * channels) {
        m_aPeaks.assign(size_t(width) * channels, tagEfWavePeak{0, 0});
        // Later lanes reuse this scan as long as the array size fits. Lane 0 must therefore be
        // drawn first after a change of position or zoom, or the others show old peaks.
        m_iPeakColumns = EfScanWavePeaks(m_pData, first, last, framesPerColumn, width, m_aPeaks.data());
    }
    // Peaks lie column by column with the channels side by side. With 2 channels, column 3 of
    // channel 1 is entry 3 * 2 + 1 = 7, hence the start at the channel and the stride of the
    // channel count.
    EfDrawWaveLane(dc, m_mRect.left, top, width, m_iLaneHeight, m_aPeaks.data() + channel, channels,
                   m_iPeakColumns, full, m_mRecord.uWaveColor, image);
}

void CEfControlWaveGraph::DrawWaveform(CHfcDrawContext* dc, int laneTop, int channel) {
    // Needs audio data to be set; Draw has checked that before it calls.
    DrawLane(dc, laneTop, channel, m_iPosition, m_pData->GetAudioFrameLength(), m_iZoom, nullptr);
}

void CEfControlWaveGraph::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible || !m_pData) return;
    for (int lane = 0; lane < m_iLanes; ++lane) DrawWaveform(dc, lane * m_iLaneHeight, lane);
}

void CEfControlWaveGraph::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}

bool CEfControlWaveGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    return listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CEfControlWaveGraph::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    return listener && listener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
}
