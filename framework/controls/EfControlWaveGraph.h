#pragma once

#include <vector>

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfWavePeaks.h"
#include "platform/controls/HfcControl.h"

class CEfAudioData;

// The waveform of a PCM buffer, one lane per channel: each pixel column shows the smallest and the
// largest sample of a run of zoom frames, from the position on. It never changes its buffer, which
// it does not own; presses go to the layer.
class CEfControlWaveGraph : public CHfcControl, public CEfControl {
public:
    static constexpr int kType = 19;
    static constexpr int kDefaultZoom = 128;

    CEfControlWaveGraph() = default;
    ~CEfControlWaveGraph() override;

    bool Create(const tagEfControlWaveGraphParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    // Null keeps the buffer shown.
    virtual void SetAudioData(CEfAudioData* data, bool redraw);
    virtual void SetZoom(int framesPerColumn, bool redraw);
    virtual int GetZoom() { return m_iZoom; }
    virtual void SetPosition(long frame, bool redraw) { SetIntValue(int(frame), redraw); }
    virtual long GetPosition() { return m_iPosition; }

    // The position, kept within 0 .. the buffer's frame length.
    void SetIntValue(int value, bool redraw) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

    CEfAudioData* GetAudioData() const { return m_pData; }
    int GetLanes() const { return m_iLanes; }
    int GetLaneHeight() const { return m_iLaneHeight; }
    const tagEfControlWaveGraphParam& GetRecord() const { return m_mRecord; }

protected:
    void UpdateWaveParameter();
    // One lane: its background, then the columns of frames runs of framesPerColumn frames from first
    // to last of channel, or from the image when one is given.
    void DrawLane(CHfcDrawContext* dc, int laneTop, int channel, long first, long last, long framesPerColumn,
                  CHfcBmp* image);
    void DrawWaveform(CHfcDrawContext* dc, int laneTop, int channel);

    tagEfControlWaveGraphParam m_mRecord{};
    CEfAudioData* m_pData = nullptr;
    int32_t m_iLanes = 1;
    int32_t m_iLaneHeight = 0;
    int32_t m_iZoom = kDefaultZoom;
    int32_t m_iPosition = 0;

private:
    std::vector<tagEfWavePeak> m_aPeaks;
    int m_iPeakColumns = 0;
};
