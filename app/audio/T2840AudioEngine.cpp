/*
 * Plays a sample preview from the engine's own copy of a bank. The control calls change the copy,
 * the play position and the playing flag under one semaphore; OnRendering takes the same semaphore
 * for a whole buffer, works from that state and stores the new position and peaks. Host notices
 * are sent after it is released. Changing the sample may also mean restarting the output at
 * another rate, which has to happen with the semaphore free.
 */
#include "app/audio/T2840AudioEngine.h"

#include "app/core/T2840HostState.h"
#include "app/data/T2840SampleData.h"
#include "framework/core/EfObject.h"
#include "platform/core/HfcUtil.h"

namespace {

constexpr int kSliceCount = 8;

}  // namespace

CT2840AudioEngine::CT2840AudioEngine()
    : m_pSampleData(new CT2840SampleData),
      m_iPlayPosition(0),
      m_bPlaying(false),
      m_aiLevel{0, 0},
      m_pSemaphore(new CEfSemaphore(0, 1, "AudioEngine")) {}

CT2840AudioEngine::~CT2840AudioEngine() {
    // The output must stop pulling before the copy goes away.
    Destroy();
    delete m_pSampleData;
    EfRelease(m_pSemaphore);
}

void CT2840AudioEngine::SetEfAudioData(CT2840SampleData* sample) {
    if (!sample) return;
    if (sample->GetSamplesPerSec() != GetCurrentFormat().iSampleRate) {
        {
            // The old audio is dropped before the rate changes, so that a render call before the
            // new copy arrives does not play it at the wrong speed.
            CEfSemaphoreLock lock(m_pSemaphore);
            m_pSampleData->Clear();
            m_iPlayPosition = 0;
        }
        // Never stopped while the semaphore is held: stopping waits for the render call, which
        // takes it.
        tagEfAudioEngineFormat format = GetCurrentFormat();
        format.iSampleRate = sample->GetSamplesPerSec();
        // An output that was not running is left stopped; it just takes the new format.
        if (IsRunning()) {
            Stop();
            SetAudioFormat(format);
            Start();
        } else {
            SetAudioFormat(format);
        }
    }
    CEfSemaphoreLock lock(m_pSemaphore);
    // The copy and the position change under one lock, so rendering cannot use an old position in
    // the new audio.
    m_pSampleData->Assign(sample);
    m_iPlayPosition = 0;
}

void CT2840AudioEngine::SetAudioDataInfo(CT2840SampleData* sample) {
    if (!sample) return;
    CEfSemaphoreLock lock(m_pSemaphore);
    m_pSampleData->AssignAudioInfo(sample);
}

void CT2840AudioEngine::SamplePlayStart() {
    // A preview asked for before the output was set up has it set up now.
    SetUp();
    CEfSemaphoreLock lock(m_pSemaphore);
    m_bPlaying = true;
}

void CT2840AudioEngine::SamplePlayStop() {
    CEfSemaphoreLock lock(m_pSemaphore);
    m_bPlaying = false;
}

bool CT2840AudioEngine::IsSamplePlaying() {
    CEfSemaphoreLock lock(m_pSemaphore);
    return m_bPlaying;
}

void CT2840AudioEngine::Rewind() {
    CEfSemaphoreLock lock(m_pSemaphore);
    m_iPlayPosition = 0;
}

int32_t CT2840AudioEngine::GetPlayPosition() {
    CEfSemaphoreLock lock(m_pSemaphore);
    return m_iPlayPosition;
}

int CT2840AudioEngine::GetLevel(int channel) {
    if (channel != 0 && channel != 1) return 0;
    CEfSemaphoreLock lock(m_pSemaphore);
    const int level = m_aiLevel[channel];
    // Reading empties the meter: a second read before the next played buffer gives 0.
    m_aiLevel[channel] = 0;
    return level;
}

// Runs on the audio thread. It reads only the engine's own copy and allocates nothing.
bool CT2840AudioEngine::OnRendering(int frames, uint8_t* buffer) {
    bool finished = false;
    bool looped = false;
    {
        CEfSemaphoreLock lock(m_pSemaphore);
        CT2840SampleData* s = m_pSampleData;
        bool slices[kSliceCount];
        bool anySlice = false;
        for (int i = 0; i < kSliceCount; ++i) {
            slices[i] = s->GetSliceTrigger(i) != 0;
            anySlice = anySlice || slices[i];
        }
        const int32_t channels = s->GetNumChannels();
        // With playback off, no slice triggered or nothing to play, the buffer is silenced and the
        // position returns to 0. This leaves before the host is told, so stopping by hand sends no
        // finish notice.
        if (!m_bPlaying || !anySlice || s->GetPlayLength() == 0) {
            for (int i = 0; i < frames; ++i) {
                for (int c = 0; c < channels; ++c) SetAudioData(buffer, i, c, 0);
            }
            m_iPlayPosition = 0;
            return true;
        }
        if (channels == 1) return true;
        if (channels < 1) {
            HfcDebugPrintf("the data have no channel ?");
            return true;
        }
        const bool loop = s->GetSampleType() == 1;
        const int32_t start = s->GetPlayStartPoint();
        const int32_t end = s->GetPlayEndPoint();
        // Whole frames per slice: a play length of 96005 gives 12000, and the 5 frames left over
        // belong to no slice.
        const int32_t sliceLength = s->GetPlayLength() / kSliceCount;
        int32_t peak[2] = {0, 0};
        int32_t pos = m_iPlayPosition;
        auto emit = [&](int i) {
            for (int c = 0; c < 2; ++c) {
                const int32_t v = s->GetAudioData(pos, c);
                SetAudioData(buffer, i, c, v);
                if (v > peak[c]) peak[c] = v;
            }
            ++pos;
        };
        for (int i = 0; i < frames; ++i) {
            // One jump per frame: a run of silent slices is crossed one slice per frame. Loops too
            // short to have slices play whole.
            if (loop && sliceLength > 0) {
                // With start 1000 and slices of 12000, position 13000 is in slice 1; if that is
                // silent, play moves to 1000 + 2 x 12000 = 25000. After a silent last slice it
                // returns to the start. The leftover frames give index 8, outside the triggers,
                // and play regardless.
                const int32_t slice = (pos - start) / sliceLength;
                if (slice >= 0 && slice < kSliceCount && !slices[slice]) {
                    pos = slice + 1 < kSliceCount ? start + (slice + 1) * sliceLength : start;
                }
            }
            if (pos < end) {
                if (pos < start) {
                    pos = start;
                } else {
                    emit(i);
                }
            } else if (loop) {
                // The wrapped frame is played at once, so the loop has no gap at its seam.
                pos = start;
                emit(i);
                looped = true;
            } else {
                // A finished one-shot fills the rest of the buffer with silence. The position
                // stays past the end and m_bPlaying stays set, so later buffers report the finish
                // again until playback is stopped or rewound.
                SetAudioData(buffer, i, 0, 0);
                SetAudioData(buffer, i, 1, 0);
                finished = true;
            }
        }
        m_iPlayPosition = pos;
        m_aiLevel[0] = peak[0];
        m_aiLevel[1] = peak[1];
    }
    // After the semaphore is released; the host hands these over to the main thread.
    if (CT2840HostState* host = GetT2840HostState()) {
        // At most one notice goes out per buffer, however many times a short loop wrapped in it.
        if (finished) {
            host->SamplePreviewFinish();
        } else if (looped) {
            host->SamplePreviewLooped();
        }
    }
    return true;
}
