/*
 * Checks how sound files named by a caller or picked in the import dialog end up in a sample bank,
 * and what the user is told when they can't. The fixture puts a scripted movie decoder in place of
 * the real one, fills the bank with a known ramp and runs the importer by either way in. Each
 * import is then judged by its result code, the message keys shown and the bank's contents. WAV
 * and AIFF files come from sox, while MP3 and M4A names are dummy files whose audio the scripted
 * decoder supplies. The last test checks the arithmetic from movie values to 16 bits by itself.
 */
#include "app/audio/T2840ExternalSampleImporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/audio/T2840QuickTimeFileIO.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840MessageBox.h"
#include "platform/media/headless/HfcHeadlessMovieAudio.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {

// Message keys: a file error's code + 1.
constexpr int kOpenFailed = 1;
constexpr int kUnsupported = 2;
constexpr int kUnknownId = 5;
constexpr int kCompressedAiff = 12;
constexpr int kMovieError = 15;
constexpr int kNoAudio = CT2840MessageBox::kKeyFileNoAudio;

// The longest sound a bank holds, in frames: a longer movie is cut here, and a shorter one still
// leaves the bank with this capacity.
constexpr long kBank = CT2840SampleData::kMaxFrames;

class ImporterTest : public HeadlessHostDialogTest {
protected:
    void SetUp() override {
        HeadlessHostDialogTest::SetUp();
        // The plain pointer is taken before the move, which empties the unique_ptr. Movie() needs
        // it later to add scripts to the decoder that the backend now owns.
        auto movies = std::make_unique<CHfcHeadlessMovieAudio>();
        m_pMovies = movies.get();
        CHfcBackend<CHfcMovieAudio>::Install(std::move(movies));
        m_pHost->SetMovieFrameworkEntered(true);
        // Something in the bank, to see that a failed import leaves it as it was.
        FillOneShot(m_cBank, 1234, 48000);
    }
    void TearDown() override {
        // The decoder is taken out while the host still stands. m_pMovies must not be used after
        // this.
        CHfcBackend<CHfcMovieAudio>::Install(nullptr);
        HeadlessHostDialogTest::TearDown();
    }
    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    // A movie file: its name exists on disk (the importer opens it first), its audio is scripted.
    std::string Movie(const std::string& name, CHfcHeadlessMovieAudio::tagMovie movie) {
        WriteFile(Path(name), {1, 2, 3});
        // The script is filed under the full path, so an import has to be given the very string
        // returned here to find it.
        m_pMovies->AddMovie(Path(name), std::move(movie));
        return Path(name);
    }
    // Answers 2 when the bank was loaded and 1 when the import failed. The dialog's way in can
    // also answer 0, for a cancelled chooser.
    int Import(const std::string& path) {
        CT2840ExternalSampleImporter importer;
        return importer.SpecifiedFileOpen(&m_cBank, path.c_str());
    }
    int ImportByDialog(const std::string& path) {
        // The answer has to be waiting before Import runs, because the chooser is asked inside
        // that call.
        m_pDialogs->QueueFileChooserAnswer(path);
        CT2840ExternalSampleImporter importer;
        return importer.Import(&m_cBank, nullptr);
    }
    ::testing::AssertionResult BankUnchanged() {
        if (m_cBank.GetLoadedSampleFrameLength() != 1234) return ::testing::AssertionFailure() << "length";
        // Compares channel 0 at 13 frames, 0 to 1164, with the ramp FillOneShot wrote: frame 97
        // must hold 97 * 37 - 32768 = -29179. The formula has to follow FillOneShot if that
        // pattern changes.
        for (long f = 0; f < 1234; f += 97)
            if (m_cBank.GetAudioData(f, 0) != ((f * 37) % 65536) - 32768)
                return ::testing::AssertionFailure() << "frame " << f;
        return ::testing::AssertionSuccess();
    }

    CHfcHeadlessMovieAudio* m_pMovies = nullptr;
    CT2840SampleData m_cBank;
    CTestTempDir m_cDir;
};

TEST_F(ImporterTest, KindsByName) {
    struct Case {
        const char* name;
        int kind;         // with the movie framework
        int kindWithout;  // without it
    };
    // Upper and lower case count the same, and the last extension decides, so a.wav.txt is no
    // sound. A name without a dot is matched whole: "q7s" is a bank, "noext" is nothing. Part of
    // an extension, as in a.wa, doesn't match. The movie kind 3 is the one that turns into -1
    // without the framework.
    const Case cases[] = {
        {"Loop.WAV", 1, 1},    {"loop.wave", 1, 1}, {"a.aif", 2, 2},   {"a.AIFF", 2, 2},
        {"a.aifc", 2, 2},      {"s.q7s", 4, 4},     {"s.ZQS", 0, 0},   {"q7s", 4, 4},
        {"song.mp3", 3, -1},   {"song.M4A", 3, -1}, {"a.txt", -1, -1}, {"noext", -1, -1},
        {"a.wav.txt", -1, -1}, {"a.wa", -1, -1},
    };
    for (const Case& c : cases) {
        m_pHost->SetMovieFrameworkEntered(true);
        EXPECT_EQ(CT2840ExternalSampleImporter::CheckExtension(c.name), c.kind) << c.name;
        EXPECT_EQ(CT2840ExternalSampleImporter::CheckFileExtension((std::string("/x/") + c.name).c_str()),
                  c.kind);
        m_pHost->SetMovieFrameworkEntered(false);
        EXPECT_EQ(CT2840ExternalSampleImporter::CheckExtension(c.name), c.kindWithout) << c.name;
    }
}

TEST_F(ImporterTest, EveryFileKindImportsThroughTheDialogAndByName) {
    ASSERT_EQ(Sox("-n -r 44100 -c 1 -b 16 " + Path("mono.wav") + " synth 0.2 sine 440"), 0);
    ASSERT_EQ(Sox("-n -r 48000 -c 2 -b 24 " + Path("stereo.aiff") + " synth 0.3 sine 300 sine 500"), 0);
    ASSERT_EQ(Sox("-n -r 44100 -c 2 -b 16 " + Path("stereo.aifc") + " synth 0.25 sine 200 sine 900"), 0);
    CT2840SampleData saved;
    // 777 frames, unlike the 1234 the bank is refilled with, so an import that loaded nothing
    // can't pass for a good one.
    FillOneShot(saved, 777, 48000);
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(Path("bank.q7s").c_str(), 2));
        // The commit is reached only if the save succeeded. The file is closed before cp reads it
        // below.
        ASSERT_TRUE(saved.SaveToFile(&file) && file.Commit());
        file.Close();
    }
    // The same bytes under the older extension: the two files differ in name alone, yet are of
    // kinds 4 and 0, and both must load.
    ASSERT_EQ(std::system(("cp " + Path("bank.q7s") + " " + Path("old.zqs")).c_str()), 0);

    for (const std::string name : {"mono.wav", "stereo.aiff", "stereo.aifc"}) {
        for (bool dialog : {true, false}) {
            // Refilled before each pass, or the by-name import could pass on what the dialog's
            // import had just left in the bank.
            FillOneShot(m_cBank, 1234, 48000);
            EXPECT_EQ(dialog ? ImportByDialog(Path(name)) : Import(Path(name)), 2) << name;
            EXPECT_TRUE(SameAsSndfile(Path(name), m_cBank)) << name << " " << dialog;
        }
    }
    for (const std::string name : {"bank.q7s", "old.zqs"}) {
        FillOneShot(m_cBank, 1234, 48000);
        EXPECT_EQ(ImportByDialog(Path(name)), 2) << name;
        EXPECT_EQ(m_cBank.GetLoadedSampleFrameLength(), 777) << name;
        EXPECT_EQ(m_cBank.GetAudioData(500, 1), saved.GetAudioData(500, 1)) << name;
    }
    EXPECT_TRUE(Keys().empty());
    const auto& shown = m_pDialogs->GetFileChoosers().back();
    EXPECT_EQ(shown.title, "Import");
}

TEST_F(ImporterTest, TheDialogListsMovieFilesOnlyWithTheMovieFramework) {
    // One byte is enough, as the list goes by name and nothing is opened.
    for (const char* name : {"a.wav", "b.mp3", "c.m4a", "d.txt", "e.q7s"}) WriteFile(Path(name), {0});
    for (bool entered : {true, false}) {
        m_pHost->SetMovieFrameworkEntered(entered);
        m_pDialogs->QueueFileChooserCancel(m_cDir.Path());
        CT2840ExternalSampleImporter importer;
        // A cancelled chooser answers 0, which callers can tell from a failure (1) and a loaded
        // bank (2).
        EXPECT_EQ(importer.Import(&m_cBank, nullptr), 0);
        const std::vector<std::string> listed =
            entered ? std::vector<std::string>{"a.wav", "b.mp3", "c.m4a", "e.q7s"}
                    : std::vector<std::string>{"a.wav", "e.q7s"};
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().listed, listed) << entered;
    }
}

TEST_F(ImporterTest, FailuresAreShownAndLeaveTheBankAsItWas) {
    // Floating-point values are a compression to AIFF-C (sox writes its "u-law" as plain bytes).
    ASSERT_EQ(Sox("-n -e floating-point -b 32 -c 1 " + Path("loop.aifc") + " synth 0.1 sine 440"), 0);
    WriteFile(Path("text.wav"), std::vector<uint8_t>(100, 'a'));
    WriteFile(Path("notes.txt"), std::vector<uint8_t>(100, 'a'));
    mkdir(Path("folder.wav").c_str(), 0755);
    struct Case {
        std::string path;
        bool entered;
        std::vector<int> keys;  // shown by the dialog's path, then by the by-name path
    };
    const Case cases[] = {
        {Path("loop.aifc"), true, {kCompressedAiff, kCompressedAiff}},
        {Path("text.wav"), true, {kUnknownId, kUnknownId}},
        {Path("folder.wav"), true, {kOpenFailed, kOpenFailed}},
        {Path("gone.wav"), true, {kOpenFailed, kOpenFailed}},
        // A name of no importable kind typed past the list is not handed to the movie framework.
        {Path("notes.txt"), true, {kUnsupported, kUnsupported}},
        // Without the framework a caller's name of another kind is refused quietly, as the
        // callers test the kind first.
        {Path("notes.txt"), false, {kUnsupported}},
        {Path("gone.mp3"), true, {kOpenFailed, kOpenFailed}},
    };
    for (const Case& c : cases) {
        m_pHost->SetMovieFrameworkEntered(c.entered);
        // Keys() keeps growing through the test, so the messages of one case are those past this
        // count. For notes.txt without the framework that is a single key: the dialog's import
        // shows it, while the by-name import returns 1 in silence.
        const size_t before = Keys().size();
        EXPECT_EQ(ImportByDialog(c.path), 1) << c.path;
        EXPECT_EQ(Import(c.path), 1) << c.path;
        const std::vector<int> keys = Keys();
        EXPECT_EQ(std::vector<int>(keys.begin() + long(before), keys.end()), c.keys) << c.path;
        EXPECT_TRUE(BankUnchanged()) << c.path;
    }
    // The same for an MP3 without the movie framework.
    m_pHost->SetMovieFrameworkEntered(false);
    // The audio is scripted and would decode, so the refusals below come from the framework being
    // off and not from a bad file.
    const std::string mp3 = Movie("song.mp3", {2, std::vector<float>(100, 0.5f)});
    const size_t before = Keys().size();
    EXPECT_EQ(Import(mp3), 1);
    EXPECT_EQ(Keys().size(), before);
    EXPECT_EQ(ImportByDialog(mp3), 1);
    EXPECT_EQ(Keys().back(), kUnsupported);
    EXPECT_TRUE(BankUnchanged());
}

// A sound of no frames would leave the bank empty and the import said to have gone right.
TEST_F(ImporterTest, AFileOfNoFramesIsRefusedAndTheBankKept) {
    // Trimming to a length of 0 samples leaves a file with a valid header and no sound, so it gets
    // past the format checks and fails on its length alone.
    ASSERT_EQ(Sox("-n -r 44100 -c 1 -b 16 " + Path("empty.wav") + " synth 0.1 sine 440 trim 0 0s"), 0);
    ASSERT_EQ(Sox("-n -r 48000 -c 2 -b 16 " + Path("empty.aifc") + " synth 0.1 sine 440 trim 0 0s"), 0);
    const std::string movie = Movie("empty.m4a", {2, {}});
    for (const std::string& path : {Path("empty.wav"), Path("empty.aifc"), movie}) {
        const size_t before = Keys().size();
        EXPECT_EQ(ImportByDialog(path), 1) << path;
        EXPECT_EQ(Import(path), 1) << path;
        const std::vector<int> keys = Keys();
        EXPECT_EQ(std::vector<int>(keys.begin() + long(before), keys.end()),
                  (std::vector<int>{kNoAudio, kNoAudio}))
            << path;
        EXPECT_TRUE(BankUnchanged()) << path;
    }
}

TEST_F(ImporterTest, MovieAudioBecomesAStereoBankAt48k) {
    // Mono: one channel into both; truncated toward zero at 32767 times the value.
    std::vector<float> mono = {0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    ASSERT_EQ(ImportByDialog(Movie("mono.mp3", {1, mono})), 2);
    EXPECT_EQ(m_pMovies->GetLastRate(), 48000);
    EXPECT_EQ(m_cBank.GetSamplesPerSec(), 48000);
    EXPECT_EQ(m_cBank.GetNumChannels(), 2);
    EXPECT_EQ(m_cBank.GetAudioFrameLength(), kBank);
    EXPECT_EQ(m_cBank.GetLoadedSampleFrameLength(), 5);
    // 0.5 * 32767 is 16383.5 and becomes 16383; -0.5 becomes -16383, where rounding down would
    // give -16384.
    const int expected[] = {16383, -16383, 32767, -32767, 8191};
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(m_cBank.GetAudioData(f, 0), expected[f]) << f;
        EXPECT_EQ(m_cBank.GetAudioData(f, 1), expected[f]) << f;
    }
    // The first frame past the movie. The ramp from SetUp had -32583 here, so a zero shows that
    // the old sound was cleared and not merely overwritten for five frames.
    EXPECT_EQ(m_cBank.GetAudioData(5, 0), 0);
    EXPECT_DOUBLE_EQ(m_cBank.GetOriginalTempo(), 120.0);
    EXPECT_EQ(m_cBank.GetBeat(), 4);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(ImporterTest, PeaksTroughsAndNonNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int channels;
        std::vector<float> frames;
        std::vector<int> left, right;
    };
    // The gain comes from the largest positive value, not the largest magnitude. In "peak" 2.0
    // gives a gain of 0.5, so -1.0 becomes -16383. In "trough" the peak is 0.9, the gain stays 1
    // and -3.0 is clamped. In "many" the 9.0 values lie in dropped channels and must not count: a
    // gain of 1/9 would turn the first 0.5 into 1820 instead of 16383.
    const Case cases[] = {
        // The largest value 2.0 halves everything.
        {"peak", 2, {2.0f, -1.0f, 0.5f, 1.0f}, {32767, 8191}, {-16383, 16383}},
        // Below -1 with no peak above 1: held at the bottom of the range instead of wrapping round.
        {"trough", 2, {-3.0f, 0.5f, 0.9f, -1.0f}, {-32768, 29490}, {16383, -32767}},
        // Non-numbers are silence and set no gain.
        {"non-finite", 2, {nan, inf, -inf, 0.5f}, {0, 0}, {0, 16383}},
        // Only the first two of many channels are kept.
        {"many",
         5,
         {0.5f, 0.25f, 9.0f, 9.0f, 9.0f, 0.0f, 1.0f, -9.0f, 9.0f, 9.0f},
         {16383, 0},
         {8191, 32767}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(Movie(std::string(c.what) + ".m4a", {c.channels, c.frames})), 2) << c.what;
        for (size_t f = 0; f < c.left.size(); ++f) {
            EXPECT_EQ(m_cBank.GetAudioData(long(f), 0), c.left[f]) << c.what << " " << f;
            EXPECT_EQ(m_cBank.GetAudioData(long(f), 1), c.right[f]) << c.what << " " << f;
        }
    }
    EXPECT_TRUE(Keys().empty());
}

TEST_F(ImporterTest, AMovieLongerThanABankFillsItAndStops) {
    // The values are interleaved, two to a frame, hence the doubling: the movie runs 5000 frames
    // past the bank.
    CHfcHeadlessMovieAudio::tagMovie longer{2, std::vector<float>(size_t(kBank + 5000) * 2, 0.25f)};
    // A failure after the bank is full is never reached: decoding stops at the bank's length.
    longer.failAfter = kBank;
    ASSERT_EQ(Import(Movie("long.mp3", longer)), 2);
    EXPECT_EQ(m_cBank.GetLoadedSampleFrameLength(), kBank);
    EXPECT_EQ(m_cBank.GetAudioData(kBank - 1, 1), 8191);
}

TEST_F(ImporterTest, AMovieThatFailsMidwayChangesNothing) {
    // 20000 values are 10000 stereo frames. The failure comes after more frames than the bank's
    // 1234, so decoding straight into the bank would show up in BankUnchanged.
    CHfcHeadlessMovieAudio::tagMovie broken{2, std::vector<float>(20000, 0.5f)};
    broken.failAfter = 3000;
    const std::string path = Movie("broken.mp3", broken);
    EXPECT_EQ(Import(path), 1);
    EXPECT_EQ(ImportByDialog(path), 1);
    // A file the framework can't open at all.
    WriteFile(Path("unknown.m4a"), {0});
    EXPECT_EQ(Import(Path("unknown.m4a")), 1);
    // The whole list is compared, so each of the three failed imports shows exactly one message.
    EXPECT_EQ(Keys(), (std::vector<int>{kMovieError, kMovieError, kMovieError}));
    EXPECT_TRUE(BankUnchanged());
}

TEST(T2840QuickTimeFileIO, GainAndConversion) {
    // A peak of 0 must not be divided by, and a peak up to 1 keeps the gain at 1, so quiet sounds
    // are not made louder. Above 1 the gain is the inverse, 0.25 for a peak of 4.
    EXPECT_DOUBLE_EQ(CT2840QuickTimeFileIO::GainForPeak(0.0), 1.0);
    EXPECT_DOUBLE_EQ(CT2840QuickTimeFileIO::GainForPeak(1.0), 1.0);
    EXPECT_DOUBLE_EQ(CT2840QuickTimeFileIO::GainForPeak(4.0), 0.25);
    EXPECT_EQ(CT2840QuickTimeFileIO::ToSample(1.0f, 1.0), 32767);
    // -0.99999 * 32767 is about -32766.7, cut toward zero to -32766. Huge values must be clamped
    // while still floating-point, since converting one that doesn't fit an integer is undefined in
    // C++. The bottom limit is -32768, one further than -1.0 itself reaches.
    EXPECT_EQ(CT2840QuickTimeFileIO::ToSample(-0.99999f, 1.0), -32766);
    EXPECT_EQ(CT2840QuickTimeFileIO::ToSample(-1e30f, 1.0), -32768);
    EXPECT_EQ(CT2840QuickTimeFileIO::ToSample(1e30f, 1.0), 32767);
    EXPECT_EQ(CT2840QuickTimeFileIO::ToSample(std::nanf(""), 1.0), 0);
}

}  // namespace
