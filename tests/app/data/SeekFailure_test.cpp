// Every reader of the editor's files and of audio files takes a position it could not move to for
// the read error it is: nothing is read from the wrong place as data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/MemoryFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Runs a save into memory and returns what was written, so that a case can be built from the real
// writer's output.
template <class TSave>
Bytes SavedBy(TSave&& save) {
    CTestMemoryFile file;
    EXPECT_TRUE(save(&file));
    return file.Bytes();
}

// Gives an audio reader the signature the cases share. Bank and reader are new at each call, so a
// load that fails half way leaves nothing for the next one.
template <class TReader>
std::function<bool(CHfcFile*)> AudioReader() {
    return [](CHfcFile* file) {
        CT2840SampleData bank;
        bank.Clear();
        TReader reader;
        return reader.LoadFromFile(&bank, file);
    };
}

// The same for the types that load into themselves and need no separate reader.
template <class TData>
std::function<bool(CHfcFile*)> DataReader() {
    return [](CHfcFile* file) {
        TData data;
        return data.LoadFromFile(file);
    };
}

// Loads each file once whole to count its seeks, then once more for each seek with that one
// failing. A file with 5 seeks is loaded 6 times, and a seek added to a reader later is covered
// without a change here.
TEST(SeekFailure, EachFailedSeekOfEveryReaderIsAReadError) {
    CT2840SampleData bank, sample;
    FillOneShot(bank, 500, 44100);
    FillOneShot(sample, 600, 48000);
    audiotest::Bytes aifc;
    {
        audiotest::Bytes comm, ssnd;
        // Two channels, two frames, 16 bits, and the rate as an 80-bit float: exponent 0x400E
        // stands for 2 to the 15th, which with mantissa 0xBB80 gives 48000. The two zero bytes are
        // an empty compression name and its padding.
        comm.Be16(2).Be32(2).Be16(16).Raw({0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}).Str("sowt").U8(0).U8(0);
        // Offset and block size are 0; then come two frames of two samples, low byte first as
        // "sowt" requires.
        ssnd.Be32(0).Be32(0).Le16(1).Le16(2).Le16(3).Le16(4);
        audiotest::Bytes chunks;
        chunks.Raw(audiotest::Chunk("COMM", comm.v, true).v).Raw(audiotest::Chunk("SSND", ssnd.v, true).v);
        chunks.Raw(audiotest::Chunk("ANNO", {'x'}, true).v);
        // The FORM size counts what follows it: the chunks and the 4 bytes of "AIFC".
        aifc.Str("FORM").Be32(static_cast<uint32_t>(chunks.v.size() + 4)).Str("AIFC").Raw(chunks.v);
    }
    // A WAVE with an acid chunk after its audio, which is read too.
    audiotest::Bytes acid;
    acid.Le32(0).Le16(0).Le16(0).Le32(0).Le32(4).Zeros(8);
    Bytes wave = SavedBy([&](CHfcFile* f) { return CT2840WaveFileIO().SaveToFile(f, &bank); });
    const audiotest::Bytes acidChunk = audiotest::Chunk("acid", acid.v);
    wave.insert(wave.end(), acidChunk.v.begin(), acidChunk.v.end());
    // The RIFF size leaves out its own 8-byte header. It must be written again because the acid
    // chunk was appended after the save.
    HfcPutLE32(wave.data() + 4, static_cast<uint32_t>(wave.size() - 8));
    CT2840ProgramMemorySet memories;
    CT2840GlobalData global;
    CT2840AllData doc;
    FillOneShot(*doc.GetSampleData(1), 700, 48000);

    struct Case {
        const char* what;
        Bytes bytes;
        std::function<bool(CHfcFile*)> load;
    };
    const Case cases[] = {
        {"WAVE", wave, AudioReader<CT2840WaveFileIO>()},
        {"AIFF", SavedBy([&](CHfcFile* f) { return CT2840AiffFileIO().SaveToFile(f, &bank); }),
         AudioReader<CT2840AiffFileIO>()},
        {"sample", SavedBy([&](CHfcFile* f) { return sample.SaveToFile(f); }),
         DataReader<CT2840SampleData>()},
        {"program memories", SavedBy([&](CHfcFile* f) { return memories.SaveToFile(f); }),
         DataReader<CT2840ProgramMemorySet>()},
        {"global data", SavedBy([&](CHfcFile* f) { return global.SaveToFile(f); }),
         DataReader<CT2840GlobalData>()},
        {"document", SavedBy([&](CHfcFile* f) { return doc.SaveToFile(f); }), DataReader<CT2840AllData>()},
        {"AIFF-C", aifc.v, AudioReader<CT2840AiffFileIO>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestMemoryFile whole(c.bytes);
        bool read = false;
        // The undamaged file has to load first, or the errors below could have another cause than
        // the seek.
        ASSERT_EQ(FileErrorOf([&] { read = c.load(&whole); }), -1);
        ASSERT_TRUE(read);
        const long seeks = whole.Seeks();
        // Without a seek the loop below would not run and the case would pass unchecked.
        ASSERT_GT(seeks, 0);
        for (long nth = 1; nth <= seeks; ++nth) {
            CTestMemoryFile file(c.bytes);
            file.FailSeek(nth);
            bool loaded = false;
            // A load that succeeds or just answers false gives -1 here, so only the thrown read
            // error passes.
            EXPECT_EQ(FileErrorOf([&] { loaded = c.load(&file); }), CT2840FileException::kReadData)
                << "seek " << nth << " of " << seeks << " failed, and the load "
                << (loaded ? "succeeded" : "ended");
        }
    }
}

}  // namespace
