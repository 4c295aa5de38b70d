#pragma once

#include <cstdint>

#include "framework/audio/EfAudioEngine.h"

class CEfSemaphore;
class CT2840SampleData;

// The preview engine: plays a private copy of a sample bank from a play position, obeying the
// bank's slice triggers and its loop, keeps the output's peak levels, and tells the host when a
// one-shot preview has ended or a looped one has wrapped. Every operation, and the render call on
// the audio thread, holds the "AudioEngine" semaphore, so neither side sees the other half done.
class CT2840AudioEngine : public CEfAudioEngine {
public:
    CT2840AudioEngine();
    ~CT2840AudioEngine() override;

    // Plays a copy of the sample from its start; the output follows the sample's rate.
    void SetEfAudioData(CT2840SampleData* sample);
    // Takes the sample's play settings (tempo, beats, points, slices, type), keeping the audio and
    // the position.
    void SetAudioDataInfo(CT2840SampleData* sample);
    void SamplePlayStart();
    void SamplePlayStop();
    bool IsSamplePlaying();
    void Rewind();
    // The peak of channel 0 or 1 since it was last read; 0 for any other channel.
    int GetLevel(int channel);
    int32_t GetPlayPosition();

    bool OnRendering(int frames, uint8_t* buffer) override;

    // The buffer size handed to Create without preferences ("AudioBufferSize"'s default).
    static constexpr int kDefaultBufferSize = 8192;

private:
    CT2840SampleData* m_pSampleData;
    int32_t m_iPlayPosition;
    bool m_bPlaying;
    int32_t m_aiLevel[2];
    CEfSemaphore* m_pSemaphore;
};
