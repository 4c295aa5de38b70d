// The exports of a bank by kind, each file read back by sox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/screens/T2840MessageBox.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {

// What sox says of a file: "rate channels bits".
std::string SoxInfo(const std::string& path) {
    // The three options are asked in turn, and each answer is cut at its line end and followed by
    // a space, so a good file gives "48000 2 16 ". If sox fails, line stays empty and nothing is
    // added, which makes the comparison in the test fail.
    std::string out;
    for (const char* what : {"-r", "-c", "-b"}) {
        FILE* p = popen(("sox --i " + std::string(what) + " \"" + path + "\" 2>/dev/null").c_str(), "r");
        char line[64] = "";
        if (p && fgets(line, sizeof line, p))
            out += std::string(line).substr(0, std::string(line).find('\n')) + " ";
        if (p) pclose(p);
    }
    return out;
}

// The file's frames as sox reads them: interleaved signed 16-bit.
std::vector<int16_t> SoxFrames(const std::string& path) {
    const std::string raw = path + ".raw";
    // EXPECT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(Sox("\"" + path + "\" -t raw -e signed -b 16 -L \"" + raw + "\""), 0);
    const std::vector<uint8_t> bytes = ReadFile(raw);
    std::vector<int16_t> frames(bytes.size() / 2);
    // Each sample is put together from its low and high byte, then passes through uint16_t so that
    // the top bit becomes the sign: bytes 0x18 0xFC give 0xFC18, which is -1000.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    return frames;
}

class ExporterTest : public HeadlessHostDialogTest {
protected:
    bool Export(CT2840SampleExporter& exporter, const std::string& path) {
        // The answer has to be queued before Export() runs, since the file chooser is asked during
        // that call.
        m_pDialogs->QueueFileChooserAnswer(path);
        return exporter.Export(&m_cBank, nullptr);
    }
    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }

    CT2840SampleData m_cBank;
    CTestTempDir m_cDir;
};

TEST_F(ExporterTest, WaveAndAiffHoldThePlayedPartAtTheBanksRate) {
    struct Case {
        // A factory rather than an object, so that each row runs on a new exporter of its own
        // kind.
        std::function<std::unique_ptr<CT2840SampleExporter>()> make;
        const char* name;
        int rate;
        const char* title;
        const char* proposed;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CT2840WaveExporter>(); }, "out.wav", 48000, "Export to Wave",
         "Untitled.wav"},
        {[] { return std::make_unique<CT2840WaveExporter>(); }, "out44.wav", 44100, "Export to Wave",
         "Untitled.wav"},
        {[] { return std::make_unique<CT2840AiffExporter>(); }, "out.aif", 48000, "Export to AIFF",
         "Untitled.aif"},
        {[] { return std::make_unique<CT2840AiffExporter>(); }, "out44.aiff", 44100, "Export to AIFF",
         "Untitled.aif"},
        // A name without an extension is written all the same.
        {[] { return std::make_unique<CT2840WaveExporter>(); }, "plain", 48000, "Export to Wave",
         "Untitled.wav"},
    };
    for (const Case& c : cases) {
        // The bank is filled again for each row because the rate changes between rows, and the
        // samples compared below are read from this same bank.
        FillOneShot(m_cBank, 100000, c.rate);
        auto exporter = c.make();
        ASSERT_TRUE(Export(*exporter, Path(c.name))) << c.name;
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().title, c.title);
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, c.proposed);
        // A non-empty type marks the row without an extension. That file is renamed to plain.wav,
        // so sox is given a name that tells the format.
        const std::string type = std::string(c.name) == "plain" ? "-t wav " : "";
        const std::string path = type.empty() ? Path(c.name) : Path("plain.wav");
        if (!type.empty()) std::rename(Path(c.name).c_str(), path.c_str());
        EXPECT_EQ(SoxInfo(path), std::to_string(c.rate) + " 2 16 ") << c.name;
        const std::vector<int16_t> frames = SoxFrames(path);
        // 100000 frames of two channels make 200000 values; frame f has its left value at 2f and
        // its right value at 2f + 1.
        ASSERT_EQ(frames.size(), 200000u) << c.name;
        // A step of 331 compares 303 frames spread over the whole length, the last being frame
        // 99962.
        for (long f = 0; f < 100000; f += 331) {
            ASSERT_EQ(frames[size_t(2 * f)], m_cBank.GetAudioData(f, 0)) << c.name << " " << f;
            ASSERT_EQ(frames[size_t(2 * f + 1)], m_cBank.GetAudioData(f, 1)) << c.name << " " << f;
        }
    }
    struct stat st;
    ASSERT_EQ(stat(Path("out.wav").c_str(), &st), 0);
    // 44 bytes of header (12 for RIFF and WAVE, 24 for the format chunk, 8 for the data chunk's
    // head) plus 100000 frames of 4 bytes.
    EXPECT_EQ(st.st_size, 400044);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(ExporterTest, TheSampleFileIsConvertedTo48kAndReadsBack) {
    FillSine(m_cBank, 44100, 44100);
    CT2840ZQ7SampleExporter exporter;
    ASSERT_TRUE(Export(exporter, Path("bank.q7s")));
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().title, "Export to ZQ7+ Sample Data File");
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "Untitled.q7s");
    EXPECT_EQ(m_cBank.GetSamplesPerSec(), 48000) << "the bank is converted before it is written";
    CT2840SampleData back;
    CT2840ExternalSampleImporter importer;
    ASSERT_EQ(importer.SpecifiedFileOpen(&back, Path("bank.q7s").c_str()), 2);
    // The expected values come from the bank after Export(), which has changed its rate, so they
    // describe the converted sound and not the 44100 Hz one filled in above.
    EXPECT_EQ(back.GetLoadedSampleFrameLength(), m_cBank.GetLoadedSampleFrameLength());
    EXPECT_EQ(back.GetAudioData(30000, 1), m_cBank.GetAudioData(30000, 1));
}

TEST_F(ExporterTest, ExtensionsAndFailures) {
    struct Ext {
        const char* name;
        int wave, aiff, sample;
    };
    // Each exporter answers its own code for its own extensions and -1 for the others. "a.WAVE"
    // shows that case does not matter, and "wav" that the name alone, without a dot, is no
    // extension.
    for (const Ext& e : {Ext{"a.wav", 1, -1, -1}, Ext{"a.WAVE", 1, -1, -1}, Ext{"a.aif", -1, 2, -1},
                         Ext{"a.aiff", -1, 2, -1}, Ext{"a.q7s", -1, -1, 4}, Ext{"wav", -1, -1, -1},
                         Ext{"a.txt", -1, -1, -1}}) {
        EXPECT_EQ(CT2840WaveExporter::CheckExtension(e.name), e.wave) << e.name;
        EXPECT_EQ(CT2840AiffExporter::CheckExtension(e.name), e.aiff) << e.name;
        EXPECT_EQ(CT2840ZQ7SampleExporter::CheckExtension(e.name), e.sample) << e.name;
    }
    FillOneShot(m_cBank, 1000, 48000);
    CT2840WaveExporter exporter;
    // Cancelling answers false like a failure but shows no message. This is checked before the
    // failing export, so the single key expected at the end can only come from the missing folder.
    m_pDialogs->QueueFileChooserCancel();
    EXPECT_FALSE(exporter.Export(&m_cBank, nullptr));
    EXPECT_TRUE(Keys().empty());
    // A folder that is not there: said, and nothing made.
    EXPECT_FALSE(Export(exporter, Path("missing/out.wav")));
    EXPECT_EQ(Keys(), (std::vector<int>{1}));
}

}  // namespace
