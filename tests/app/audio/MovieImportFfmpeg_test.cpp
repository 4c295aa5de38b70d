// The movie import over FFmpeg, on real MP3 and M4A files made by the ffmpeg command and compared
// with that command's own decoding of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840MessageBox.h"
#include "platform/media/HfcMovieAudio.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/TempDir.h"
#if ZQ7_HAVE_FFMPEG
#include "platform/media/ffmpeg/HfcFfmpegMovieAudio.h"
#include "platform/media/module/HfcModuleMovieAudio.h"
#endif

using namespace audiotest;

namespace {

constexpr long kBank = CT2840SampleData::kMaxFrames;
constexpr int kMovieError = 15;
// The two decodings part only in their last step to 16 bits (32767 times the value, truncated,
// here; 32768 times, rounded, there) and in the resampler's rounding at 44.1 kHz.
constexpr int kTolerance = 2;

int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

class MovieImportTest : public HeadlessHostDialogTest {
protected:
    void SetUp() override {
#if !ZQ7_HAVE_FFMPEG
        GTEST_SKIP() << "built without FFmpeg";
#else
        if (Shell("ffmpeg -version") != 0) GTEST_SKIP() << "no ffmpeg command";
        HeadlessHostDialogTest::SetUp();
        CHfcBackend<CHfcMovieAudio>::Install(std::make_unique<CHfcFfmpegMovieAudio>());
        m_pHost->SetMovieFrameworkEntered(true);
#endif
    }
    void TearDown() override {
        if (!m_pHost) return;
        CHfcBackend<CHfcMovieAudio>::Install(nullptr);
        HeadlessHostDialogTest::TearDown();
    }

    std::string Path(const std::string& name) const {
        return m_cDir.PathOf(name);
    }
    // Two tones (one for mono) of the rate and length, encoded by ffmpeg; with tags and a cover
    // picture when asked.
    std::string Make(const std::string& name, int channels, int rate, double seconds, bool tagged) {
        const std::string tone = "-f lavfi -i \"sine=frequency=440:sample_rate=" + std::to_string(rate) +
                                 ":duration=" + std::to_string(seconds) + "\"";
        std::string command = "ffmpeg -v error -y " + tone;
        std::string map = "-map 0:a";
        if (channels == 2) {
            command += " -f lavfi -i \"sine=frequency=660:sample_rate=" + std::to_string(rate) +
                       ":duration=" + std::to_string(seconds) + "\"";
        }
        if (tagged) {
            EXPECT_EQ(Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=32x32:duration=1 -frames:v 1 " +
                            Path("cover.png")),
                      0);
            command += " -i " + Path("cover.png");
        }
        if (channels == 2) {
            command += " -filter_complex \"[0:a][1:a]amerge=inputs=2[a]\"";
            map = "-map \"[a]\"";
        }
        command += " " + map;
        if (tagged)
            command += " -map " + std::to_string(channels) + ":v -c:v png -disposition:v attached_pic";
        const bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
        command += mp3 ? " -c:a libmp3lame -b:a 192k" : " -c:a aac -b:a 160k";
        if (tagged) command += " -metadata title=\"Test tone\" -metadata artist=\"ZQ7\"";
        command += " \"" + Path(name) + "\"";
        EXPECT_EQ(Shell(command), 0) << command;
        return Path(name);
    }
    // ffmpeg's own decoding into 48 kHz 16-bit frames of the channels given (its own stereo of a mono
    // file is 3 dB down, where the bank takes the one channel into both at full level).
    static std::vector<int16_t> Reference(const std::string& path, int channels) {
        const std::string raw = path + ".raw";
        EXPECT_EQ(Shell("ffmpeg -v error -y -i \"" + path + "\" -map 0:a:0 -f s16le -ac " +
                        std::to_string(channels) + " -ar 48000 \"" + raw + "\""),
                  0);
        const std::vector<uint8_t> bytes = ReadFile(raw);
        std::vector<int16_t> frames(bytes.size() / 2);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
        return frames;
    }
    int Import(const std::string& path) {
        CT2840ExternalSampleImporter importer;
        return importer.SpecifiedFileOpen(&m_cBank, path.c_str());
    }

    CT2840SampleData m_cBank;
    CTestTempDir m_cDir;
};

TEST_F(MovieImportTest, TheBankHoldsWhatFfmpegDecodes) {
    struct Case {
        const char* name;
        int channels, rate;
        double seconds;
        bool tagged;
    };
    const Case cases[] = {
        {"mono44.mp3", 1, 44100, 3.0, false},        {"stereo48long.mp3", 2, 48000, 20.0, true},
        {"stereo44long.m4a", 2, 44100, 16.0, false}, {"mono48.m4a", 1, 48000, 2.0, true},
        {"a:colon.mp3", 2, 44100, 1.0, false},
    };
    for (const Case& c : cases) {
        const std::string path = Make(c.name, c.channels, c.rate, c.seconds, c.tagged);
        const std::vector<int16_t> reference = Reference(path, c.channels);
        const long referenceFrames = long(reference.size()) / c.channels;
        ASSERT_GT(referenceFrames, 0) << c.name;
        FillOneShot(m_cBank, 100, 48000);
        ASSERT_EQ(Import(path), 2) << c.name;
        EXPECT_EQ(m_cBank.GetSamplesPerSec(), 48000);
        // Both decoders skip the encoder's delay the same way: the lengths agree to a few frames.
        const long expected = std::min(referenceFrames, kBank);
        const long loaded = m_cBank.GetLoadedSampleFrameLength();
        EXPECT_LE(std::abs(loaded - expected), 8) << c.name << ": " << loaded << " of " << expected;
        int worst = 0;
        long worstAt = 0;
        for (long f = 0; f < std::min(loaded, expected); ++f) {
            for (int ch = 0; ch < 2; ++ch) {
                const int want = reference[size_t(f * c.channels + (c.channels == 2 ? ch : 0))];
                const int diff = std::abs(m_cBank.GetAudioData(f, ch) - want);
                if (diff > worst) {
                    worst = diff;
                    worstAt = f;
                }
            }
        }
        EXPECT_LE(worst, kTolerance) << c.name << " at frame " << worstAt;
        EXPECT_GT(std::abs(m_cBank.GetAudioData(1000, 0)) + std::abs(m_cBank.GetAudioData(1001, 0)), 0)
            << c.name;
    }
    EXPECT_TRUE(Keys().empty());
}

TEST_F(MovieImportTest, FilesThatAreNoSoundAreTheMovieErrorAndChangeNothing) {
    const std::string good = Make("good.mp3", 2, 48000, 6.0, false);
    const std::vector<uint8_t> bytes = ReadFile(good);
    // Cut short, and damaged within the first seconds.
    WriteFile(Path("cut.mp3"),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() * 2 / 5)));
    std::vector<uint8_t> damaged = bytes;
    for (size_t i = 20000; i < 26000; ++i) damaged[i] = uint8_t(i * 7919 >> 3);
    WriteFile(Path("damaged.mp3"), damaged);
    WriteFile(Path("empty.mp3"), {});
    WriteFile(Path("text.mp3"), std::vector<uint8_t>(4000, 'a'));
    EXPECT_EQ(
        Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=32x32:duration=1 -c:v mpeg4 " + Path("video.m4a")),
        0);
    const std::string m4a = Make("whole.m4a", 2, 44100, 4.0, false);
    const std::vector<uint8_t> m4aBytes = ReadFile(m4a);
    WriteFile(Path("cut.m4a"),
              std::vector<uint8_t>(m4aBytes.begin(), m4aBytes.begin() + long(m4aBytes.size() / 2)));

    for (const char* name : {"cut.mp3", "damaged.mp3", "empty.mp3", "text.mp3", "video.m4a", "cut.m4a"}) {
        FillOneShot(m_cBank, 1234, 48000);
        const size_t shown = Keys().size();
        EXPECT_EQ(Import(Path(name)), 1) << name;
        const std::vector<int> keys = Keys();
        ASSERT_EQ(keys.size(), shown + 1) << name;
        EXPECT_EQ(keys.back(), kMovieError) << name;
        EXPECT_EQ(m_cBank.GetLoadedSampleFrameLength(), 1234) << name;
        EXPECT_EQ(m_cBank.GetAudioData(1000, 0), ((1000 * 37) % 65536) - 32768) << name;
    }
}

#if ZQ7_HAVE_FFMPEG
// A pipe or a device named as a sound is refused at once: its open would otherwise wait for a
// writer, or read without end. A child runs it under an alarm, so that a wait fails the test.
TEST_F(MovieImportTest, APipeOrADeviceNamedAsASoundIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(Path("pipe.mp3").c_str(), 0666), 0);
    for (const std::string& path : {Path("pipe.mp3"), std::string("/dev/zero")}) {
        const int status = RunInChildProcess([&] {
            alarm(10);
            CHfcFfmpegMovieAudio movie;
            return movie.Open(path.c_str(), 48000) ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << path << (status == -SIGALRM ? ": the open waited" : "");
    }
    // A name with a colon is still the file of that name.
    const std::string sound = Make("a:b.mp3", 1, 48000, 1.0, false);
    CHfcFfmpegMovieAudio movie;
    EXPECT_NE(movie.Open(sound.c_str(), 48000), nullptr);
}

// The program's own import is the module it loads on the first import: it decodes as the import
// linked here does, and a module that is missing or is no import opens nothing, once, leaving the
// bank as it was with the movie error.
TEST_F(MovieImportTest, TheProgramsModuleImportsAsTheLinkedImportDoes) {
    const std::string path = Make("tone.mp3", 2, 44100, 2.0, false);
    FillOneShot(m_cBank, 100, 48000);
    ASSERT_EQ(Import(path), 2);
    const long length = m_cBank.GetLoadedSampleFrameLength();
    std::vector<int> linked;
    for (long f = 0; f < length; f += 97) linked.push_back(m_cBank.GetAudioData(f, 1));

    auto module = std::make_unique<CHfcModuleMovieAudio>(ZQ7_MOVIE_MODULE_PATH);
    const CHfcModuleMovieAudio* loader = module.get();
    CHfcBackend<CHfcMovieAudio>::Install(std::move(module));
    EXPECT_FALSE(loader->IsLoaded());
    for (int pass = 0; pass < 2; ++pass) {
        FillOneShot(m_cBank, 100, 48000);
        ASSERT_EQ(Import(path), 2);
        EXPECT_TRUE(loader->IsLoaded());
        ASSERT_EQ(m_cBank.GetLoadedSampleFrameLength(), length);
        for (long f = 0; f < length; f += 97)
            ASSERT_EQ(m_cBank.GetAudioData(f, 1), linked[size_t(f / 97)]) << f;
    }

    // Not there, not a module at all, and a library without the import's entry.
    for (const std::string& bad : {Path("none.so"), path, std::string("libm.so.6")}) {
        auto broken = std::make_unique<CHfcModuleMovieAudio>(bad);
        const CHfcModuleMovieAudio* brokenLoader = broken.get();
        CHfcBackend<CHfcMovieAudio>::Install(std::move(broken));
        for (int pass = 0; pass < 2; ++pass) {
            FillOneShot(m_cBank, 1234, 48000);
            const size_t shown = Keys().size();
            EXPECT_EQ(Import(path), 1) << bad;
            ASSERT_EQ(Keys().size(), shown + 1) << bad;
            EXPECT_EQ(Keys().back(), kMovieError) << bad;
            EXPECT_EQ(m_cBank.GetLoadedSampleFrameLength(), 1234) << bad;
            EXPECT_FALSE(brokenLoader->IsLoaded()) << bad;
        }
    }
}
#endif

}  // namespace
