#pragma once

// Helpers of the audio-file tests: byte builders for hand-made files, files written by sox and by
// libsndfile, and loading through the program's readers.
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcFile.h"

namespace audiotest {

struct Bytes {
    std::vector<uint8_t> v;
    // One byte at a time: g++ 12 at -O3 takes a range insert into a fresh vector for an overflow.
    Bytes& Str(const char* s) {
        for (; *s; ++s) v.push_back(static_cast<uint8_t>(*s));
        return *this;
    }
    Bytes& Le16(uint32_t x) { return U8(x).U8(x >> 8); }
    Bytes& Le32(uint32_t x) { return Le16(x).Le16(x >> 16); }
    Bytes& Be16(uint32_t x) { return U8(x >> 8).U8(x); }
    Bytes& Be32(uint32_t x) { return Be16(x >> 16).Be16(x); }
    Bytes& U8(uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& b) {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    Bytes& Zeros(size_t n) {
        v.insert(v.end(), n, 0);
        return *this;
    }
};

// A canonical PCM "fmt " chunk; its size field may say otherwise.
inline Bytes WaveFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
    Bytes b;
    const uint32_t frameBytes = bits / 8 * channels;
    b.Str("fmt ")
        .Le32(size)
        .Le16(tag)
        .Le16(channels)
        .Le32(rate)
        .Le32(rate * frameBytes)
        .Le16(frameBytes)
        .Le16(bits);
    return b;
}

// RIFF/WAVE around the given chunks, with the right RIFF size.
inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    Bytes b;
    b.Str("RIFF").Le32(static_cast<uint32_t>(chunks.size() + 4)).Str("WAVE").Raw(chunks);
    return b.v;
}

inline Bytes Chunk(const char* id, const std::vector<uint8_t>& body, bool bigEndian = false) {
    Bytes b;
    b.Str(id);
    bigEndian ? b.Be32(static_cast<uint32_t>(body.size())) : b.Le32(static_cast<uint32_t>(body.size()));
    b.Raw(body);
    if (body.size() & 1) b.U8(0);
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads path with the reader into sample: -1 when it loaded, the file error's code when it threw,
// -2 when it answered false without throwing.
template <class TReader>
int Load(const std::string& path, CT2840SampleData& sample) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 1)) return -3;
    TReader reader;
    int result = -2;
    try {
        if (reader.LoadFromFile(&sample, &file)) result = -1;
    } catch (const CT2840FileException& e) {
        result = e.GetErrorCode();
    }
    file.Close();
    return result;
}

template <class TReader>
bool Save(const std::string& path, CT2840SampleData& sample) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    TReader writer;
    bool ok = writer.SaveToFile(&file, &sample) && file.Commit();
    file.Close();
    return ok;
}

// An empty bank written to path by the class and read back into sample: the file holds an empty
// audio chunk, which loads as an empty bank.
template <class TIO>
::testing::AssertionResult EmptyBankLoadsBack(const std::string& path, CT2840SampleData& sample) {
    CT2840SampleData empty;
    empty.Clear();
    if (!Save<TIO>(path, empty)) return ::testing::AssertionFailure() << "not written";
    const int loaded = Load<TIO>(path, sample);
    if (loaded != -1) return ::testing::AssertionFailure() << "refused with " << loaded;
    if (sample.GetLoadedSampleFrameLength() != 0) return ::testing::AssertionFailure() << "not empty";
    return ::testing::AssertionSuccess();
}

// The whole bank as an image: every setting and every byte of audio.
inline std::vector<uint8_t> BankImage(CT2840SampleData& sample) {
    std::vector<uint8_t> image(static_cast<size_t>(sample.GetBlockSize()));
    if (!sample.GetBlockData(image.data(), static_cast<int>(image.size()), 0)) image.clear();
    return image;
}

// Loads the file with and without a tail of zero bytes and compares the banks: the walk over the
// tail's empty chunks must change nothing.
template <class TReader>
::testing::AssertionResult LoadsAsWithoutItsTail(const std::string& folder, const std::vector<uint8_t>& bytes,
                                                 size_t tail) {
    CT2840SampleData plain, tailed;
    plain.Clear();
    tailed.Clear();
    std::vector<uint8_t> withTail = bytes;
    withTail.resize(bytes.size() + tail, 0);
    WriteFile(folder + "/plain", bytes);
    WriteFile(folder + "/tailed", withTail);
    const int a = Load<TReader>(folder + "/plain", plain);
    const int b = Load<TReader>(folder + "/tailed", tailed);
    if (a != b)
        return ::testing::AssertionFailure() << "loads as " << a << " without the tail, " << b << " with";
    if (BankImage(plain) != BankImage(tailed)) return ::testing::AssertionFailure() << "the banks differ";
    return ::testing::AssertionSuccess();
}

inline int Sox(const std::string& args) {
    return std::system(("sox -q -V1 " + args).c_str());
}

// A file a reader must refuse: written by sox with the options into a file of the extension, or
// the hand-made bytes when there are no options.
struct RefusedFile {
    std::string soxOptions;
    std::vector<uint8_t> bytes;
    int code;
    const char* extension = nullptr;
};

template <class TReader>
int LoadRefused(const std::string& folder, const RefusedFile& c, CT2840SampleData& sample) {
    const std::string path = folder + "/refused." + c.extension;
    if (c.soxOptions.empty()) {
        WriteFile(path, c.bytes);
    } else if (Sox("-n " + c.soxOptions + " " + path + " synth 0.1 sine 440") != 0) {
        return -4;
    }
    return Load<TReader>(path, sample);
}

// Every frame of a file as libsndfile reads it into 16 bits (the top 16 bits of wider values).
struct SndFile {
    SF_INFO info{};
    std::vector<short> frames;  // interleaved
    bool ok = false;
};

inline SndFile ReadWithSndfile(const std::string& path) {
    SndFile out;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &out.info);
    if (!f) return out;
    out.frames.resize(static_cast<size_t>(out.info.frames * out.info.channels));
    out.ok = sf_readf_short(f, out.frames.data(), out.info.frames) == out.info.frames;
    sf_close(f);
    return out;
}

// Writes frames of a pattern with libsndfile; format as SF_FORMAT_... bits.
inline bool WriteWithSndfile(const std::string& path, int format, int channels, int rate, int frames,
                             const std::vector<SF_CUE_POINT>& cues = {}, bool instrument = false) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    sf_set_string(f, SF_STR_COMMENT, "made for a test");
    if (!cues.empty()) {
        SF_CUES c{};
        c.cue_count = static_cast<uint32_t>(cues.size());
        for (size_t i = 0; i < cues.size() && i < 100; ++i) c.cue_points[i] = cues[i];
        sf_command(f, SFC_SET_CUE, &c, sizeof c);
    }
    if (instrument) {
        SF_INSTRUMENT inst{};
        inst.basenote = 60;
        inst.loop_count = 1;
        inst.loops[0].mode = SF_LOOP_FORWARD;
        inst.loops[0].start = 0;
        inst.loops[0].end = static_cast<unsigned>(frames);
        sf_command(f, SFC_SET_INSTRUMENT, &inst, sizeof inst);
    }
    std::vector<int> data(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int>((i * 2654435761u) & 0xFFFFFF00u);
    const bool ok = sf_writef_int(f, data.data(), frames) == frames;
    sf_close(f);
    return ok;
}

// True when every loaded frame equals libsndfile's reading of the file (mono doubled) and the
// rest of the bank is silent.
inline ::testing::AssertionResult SameAsSndfile(const std::string& path, CT2840SampleData& sample) {
    const SndFile ref = ReadWithSndfile(path);
    if (!ref.ok) return ::testing::AssertionFailure() << "libsndfile cannot read " << path;
    if (sample.GetLoadedSampleFrameLength() != ref.info.frames) {
        return ::testing::AssertionFailure()
               << "loaded " << sample.GetLoadedSampleFrameLength() << " of " << ref.info.frames;
    }
    if (sample.GetSamplesPerSec() != ref.info.samplerate) return ::testing::AssertionFailure() << "rate";
    for (long f = 0; f < ref.info.frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const int want =
                ref.frames[static_cast<size_t>(f * ref.info.channels + (ref.info.channels == 1 ? 0 : c))];
            if (sample.GetAudioData(f, c) != want) {
                return ::testing::AssertionFailure() << "frame " << f << " channel " << c << ": "
                                                     << sample.GetAudioData(f, c) << " != " << want;
            }
        }
    }
    for (long f = ref.info.frames; f < sample.GetAudioFrameLength(); f += 997) {
        if (sample.GetAudioData(f, 0) || sample.GetAudioData(f, 1))
            return ::testing::AssertionFailure() << "tail";
    }
    return ::testing::AssertionSuccess();
}

// A stereo 16-bit 48 kHz WAVE of a ramp whose first value is seed: left rising, right falling.
inline std::vector<uint8_t> RampWave(int frames, int seed) {
    Bytes data;
    for (int i = 0; i < frames; ++i) data.Le16(uint32_t(seed + i)).Le16(uint32_t(-(seed + i)));
    Bytes chunks;
    chunks.Raw(WaveFormat(1, 2, 48000, 16).v).Raw(Chunk("data", data.v).v);
    return Riff(chunks.v);
}

}  // namespace audiotest
