#include "tests/e2e/ScreenshotDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcFile.h"

namespace {

constexpr int kRate = 48000;
// Two bars of four beats at 125 BPM: a length the import's tempo search reads as 8 beats at 125.
constexpr long kBeatFrames = kRate * 60 / 125;
constexpr long kStepFrames = kBeatFrames / 4;
constexpr long kLoopFrames = 8 * kBeatFrames;
constexpr long kStabFrames = kRate * 3 / 2;

// The same noise on every machine: a fixed seed and a generator of our own.
class CNoise {
public:
    explicit CNoise(uint32_t seed) : m_uState(seed) {}
    double Next() {
        m_uState ^= m_uState << 13;
        m_uState ^= m_uState >> 17;
        m_uState ^= m_uState << 5;
        return m_uState / 2147483647.5 - 1.0;
    }

private:
    uint32_t m_uState;
};

struct tagSound {
    std::vector<double> left, right;
    explicit tagSound(long frames) : left(frames), right(frames) {}
};

// A voice answers its left and right value at t seconds after its start, called in time order.
using Voice = std::function<std::pair<double, double>(double t)>;

void Mix(tagSound& sound, long start, double seconds, double gain, const Voice& voice) {
    const long frames = std::min<long>(std::lround(seconds * kRate), long(sound.left.size()) - start);
    for (long f = 0; f < frames; ++f) {
        const auto [l, r] = voice(double(f) / kRate);
        sound.left[start + f] += gain * l;
        sound.right[start + f] += gain * r;
    }
}

Voice Kick() {
    return [phase = 0.0, noise = CNoise(0x4b1c)](double t) mutable {
        phase += 2.0 * M_PI * (48.0 + 100.0 * std::exp(-t / 0.025)) / kRate;
        const double v = std::sin(phase) * std::exp(-t / 0.15) + 0.3 * noise.Next() * std::exp(-t / 0.002);
        return std::make_pair(v, v);
    };
}

Voice Snare() {
    return [left = CNoise(0x5a4e), right = CNoise(0x5a4f)](double t) mutable {
        const double tone = 0.45 * std::sin(2.0 * M_PI * 190.0 * t) * std::exp(-t / 0.04);
        const double decay = 0.55 * std::exp(-t / 0.11);
        return std::make_pair(tone + decay * left.Next(), tone + decay * right.Next());
    };
}

// High-passed noise, panned a little to the right.
Voice Hat(double decay) {
    return [decay, noise = CNoise(0x4a7), last = 0.0](double t) mutable {
        const double n = noise.Next();
        const double v = 0.12 * (n - last) * std::exp(-t / decay);
        last = n;
        return std::make_pair(0.7 * v, v);
    };
}

// A minor chord of bright partials, each a little apart between the channels.
Voice Stab() {
    return [](double t) {
        const double notes[] = {220.0, 261.63, 329.63, 440.0};
        double l = 0.0, r = 0.0;
        for (double note : notes)
            for (int k = 1; k <= 6; ++k) {
                l += std::sin(2.0 * M_PI * note * k * t) / k;
                r += std::sin(2.0 * M_PI * note * 1.003 * k * t) / k;
            }
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.35);
        return std::make_pair(l * envelope, r * envelope);
    };
}

// Sixteen steps a bar for two bars: the kick, the snare with a ghost note, eighth-note hats with
// an open one before each bar's end.
tagSound DrumLoop() {
    tagSound loop(kLoopFrames);
    for (int step : {0, 7, 10, 16, 23, 26, 29}) Mix(loop, step * kStepFrames, 0.45, 1.0, Kick());
    for (int step : {4, 12, 20, 28}) Mix(loop, step * kStepFrames, 0.3, 0.6, Snare());
    for (int step : {15, 30}) Mix(loop, step * kStepFrames, 0.15, 0.3, Snare());
    for (int step = 0; step < 32; step += 2) {
        const bool open = step % 16 == 14;
        Mix(loop, step * kStepFrames, open ? 0.4 : 0.08, step % 4 == 0 ? 0.8 : 1.0, Hat(open ? 0.15 : 0.018));
    }
    return loop;
}

tagSound OneShot() {
    tagSound stab(kStabFrames);
    Mix(stab, 0, 1.5, 1.0, Stab());
    return stab;
}

// Scaled to peak at full, then written through the program's own WAVE writer.
bool WriteWave(const std::string& path, const tagSound& sound, double full) {
    double peak = 0.0;
    for (size_t f = 0; f < sound.left.size(); ++f)
        peak = std::max({peak, std::fabs(sound.left[f]), std::fabs(sound.right[f])});
    const double scale = peak > 0.0 ? full / peak : 0.0;
    CT2840SampleData sample;
    sample.Clear();
    for (size_t f = 0; f < sound.left.size(); ++f) {
        sample.SetAudioData(long(f), 0, std::lround(sound.left[f] * scale));
        sample.SetAudioData(long(f), 1, std::lround(sound.right[f] * scale));
    }
    // A one-shot, so that the whole sound is written.
    sample.SetSampleType(0);
    sample.SetLoadedSampleFrameLength(long(sound.left.size()));
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    bool written = false;
    try {
        CT2840WaveFileIO wave;
        written = wave.SaveToFile(&file, &sample) && file.Commit();
    } catch (CEfException&) {
    }
    file.Close();
    return written;
}

// Through the import a user's file takes, which finds the tempo and the beats.
bool Import(CT2840SampleData* bank, const std::string& path) {
    CT2840ExternalSampleImporter importer;
    return importer.SpecifiedFileOpen(bank, path.c_str()) == 2;
}

void ShowKey(int key, int) {
    std::fprintf(stderr, "the program's message %d\n", key);
}

void SetMemories(CT2840AllData& document) {
    struct tagMemory {
        int program;     // "ProgramName" entry
        int start, end;  // the recorded motion, in units of 6 ms
    };
    // Programs from across the categories; motions of one, two and four bars at 125 BPM and a few
    // of other lengths.
    const tagMemory memories[8] = {{17, 0, 320},   {43, 0, 640}, {49, 0, 1280}, {62, 0, 160},
                                   {70, 40, 1000}, {93, 0, 640}, {108, 0, 433}, {128, 0, 1920}};
    for (int i = 0; i < 8; ++i) {
        CT2840ProgramMemoryData* memory = document.GetProgramMemoryData(i);
        memory->SetParameter(EfMakeId(0, -1), memories[i].program);
        memory->SetParameter(EfMakeId(6, -1), memories[i].start);
        memory->SetParameter(EfMakeId(7, -1), memories[i].end);
    }
}

void SetAssignments(CT2840GlobalData* global) {
    struct tagAssign {
        int parameter, sub, value;
    };
    const tagAssign assignments[] = {
        {15, 1, 16},   // pad X: control 16
        {16, 1, 17},   // pad Y: control 17
        {22, 1, 48},   // sample bank A button: note C3
        {26, 1, 20},   // memory 1 button: control 20 ...
        {26, 3, 1},    // ... on channel 2 ...
        {26, 6, 100},  // ... sending 100 when on
        {34, 7, 1},    // hold switch: the first real-time message
        {36, 1, 74},   // FX depth: control 74
    };
    for (const tagAssign& a : assignments) global->SetParameter(EfMakeId(a.parameter, a.sub), a.value);
}

}  // namespace

std::string WriteScreenshotDocument(const std::string& folder) {
    CT2840Exception::SetDisplayHook(ShowKey);
    const std::string loopPath = folder + "/Break 125.wav", stabPath = folder + "/Stab Am.wav";
    const std::string path = folder + "/Live Set.q7a";
    auto fail = [](const char* what) {
        std::fprintf(stderr, "the screenshots' document: %s\n", what);
        return std::string();
    };
    if (!WriteWave(loopPath, DrumLoop(), 29000.0) || !WriteWave(stabPath, OneShot(), 27000.0))
        return fail("a sound could not be written");

    CT2840AllData document;
    CT2840SampleData* loop = document.GetSampleData(0);
    CT2840SampleData* stab = document.GetSampleData(1);
    if (!Import(loop, loopPath) || !Import(stab, stabPath)) return fail("a sound could not be imported");
    loop->SetSliceTrigger(3, 0);
    loop->SetSliceTrigger(6, 0);
    stab->SetSampleType(0);
    SetMemories(document);
    SetAssignments(document.GetGlobalData());

    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return fail("the document could not be made");
    bool saved = false;
    try {
        saved = document.SaveToFile(&file) && file.Commit();
    } catch (CEfException& e) {
        e.DisplayErrorString();
    }
    file.Close();
    return saved ? path : fail("the document could not be saved");
}
