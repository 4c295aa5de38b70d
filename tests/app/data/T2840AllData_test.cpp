/*
 * Tests the whole document: the layout of its file, loading from reordered or damaged files,
 * writes that stop short, and one document copying or taking over another. Many checks compare
 * saved bytes, which covers samples, memories and global data at once. ChunksOf and FileOf take a
 * saved file apart and rebuild it under a matching header, so a test can spoil one thing at a
 * time. Subclasses replace the document's factory methods to make a copy fail part way, and the
 * last test runs with real progress windows to cancel a save.
 */
#include "app/data/T2840AllData.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data/T2840DataFile.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840SampleSet.h"
#include "platform/core/HfcFile.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/DocumentTestUtil.h"
#include "tests/app/data/ProgressWindowTest.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessDialogs.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The document is not const because a save can change it: banks at 44.1 kHz are converted to 48
// kHz first.
Bytes Saved(CT2840AllData& doc) {
    CTestMemoryFile file;
    EXPECT_TRUE(doc.SaveToFile(&file));
    return file.Bytes();
}

// The chunks of a saved file, each whole, in file order.
std::vector<Bytes> ChunksOf(const Bytes& file) {
    std::vector<Bytes> chunks;
    // The chunks start after the 512-byte file header, and a rest shorter than 16 bytes ends the
    // walk.
    for (size_t at = 512; at + 16 <= file.size();) {
        // The length is kept in units of 512 bytes and includes the chunk's header, so 2 means
        // 1024 bytes. A length of 0 would keep the loop in place for ever; pass only files that a
        // save has written.
        const size_t length = size_t(HfcGetBE16(file.data() + at + 8)) * 512;
        chunks.emplace_back(file.begin() + long(at), file.begin() + long(at + length));
        at += length;
    }
    return chunks;
}

// The counts are given apart from the chunks, so that a header can announce fewer than the file
// holds.
Bytes FileOf(const std::vector<Bytes>& chunks, int glob = 1, int prog = 8, int smpl = 4) {
    Bytes file(512);
    CT2840DataFile::MakeFileHeader(file.data(), glob, prog, smpl, 0);
    for (const Bytes& c : chunks) file.insert(file.end(), c.begin(), c.end());
    // The full size is known only once the chunks are appended, so it is put into the header last.
    HfcPutBE32(file.data() + 8, uint32_t(file.size()));
    return file;
}

// The chunk takes 512 bytes in the file whatever length claims, which lets a test announce 0 or
// far too much.
Bytes UnknownChunk(uint16_t length) {
    Bytes chunk(512, 0xFF);
    std::memcpy(chunk.data(), "JUNK", 4);
    HfcPutBE32(chunk.data() + 4, 0);
    HfcPutBE16(chunk.data() + 8, length);
    return chunk;
}

// The code a load throws; -1 for none, -2 when it answers false.
int LoadCodeInto(CT2840AllData& doc, const Bytes& bytes) {
    CTestMemoryFile file(bytes);
    bool loaded = false;
    const int code = FileErrorOf([&] { loaded = doc.LoadFromFile(&file); });
    // A load that throws leaves loaded false as well, so false becomes -2 only when no code was
    // caught.
    return code == -1 && !loaded ? -2 : code;
}

int LoadCode(const Bytes& bytes) {
    CT2840AllData doc;
    return LoadCodeInto(doc, bytes);
}

TEST(T2840AllData, EmptyDocumentFile) {
    CT2840AllData doc;
    // The header and GLOB take 512 bytes each, the eight PROG chunks 1024 each and the four empty
    // SMPL chunks 512 each: 512 + 512 + 8192 + 2048 = 11264.
    EXPECT_EQ(doc.GetFileSize(), 11264);
    const Bytes file = Saved(doc);
    ASSERT_EQ(file.size(), 11264u);
    // After the magic come the counts 1, 8 and 4, and from byte 8 the file size, high byte first:
    // 0x2C00 is 11264.
    const unsigned char head[12] = {'Z', 'Q', '7', 'F', 1, 8, 4, 0xFF, 0x00, 0x00, 0x2C, 0x00};
    EXPECT_EQ(0, std::memcmp(file.data(), head, 12));
    const auto chunks = ChunksOf(file);
    ASSERT_EQ(chunks.size(), 13u);
    const std::string ids[3] = {"GLOB", "PROG", "SMPL"};
    for (size_t i = 0; i < chunks.size(); ++i) {
        const std::string& id = ids[i == 0 ? 0 : i < 9 ? 1 : 2];
        EXPECT_EQ(std::string(chunks[i].begin(), chunks[i].begin() + 4), id) << i;
        EXPECT_EQ(chunks[i].size(), i == 0 || i >= 9 ? 512u : 1024u) << i;
    }
}

TEST(T2840AllData, PartsAndInitialize) {
    CT2840AllData doc;
    EXPECT_NE(doc.GetSampleData(3), nullptr);
    EXPECT_EQ(doc.GetSampleData(4), nullptr);
    EXPECT_EQ(doc.GetSampleData(-1), nullptr);
    EXPECT_NE(doc.GetProgramMemoryData(7), nullptr);
    EXPECT_EQ(doc.GetProgramMemoryData(8), nullptr);
    EXPECT_EQ(doc.GetParameter(EfMakeId(0, 0)), 0);

    const Bytes fresh = Saved(doc);
    FillDocument(doc, 7);
    // Shows that filling changed the document; without this the comparison after Initialize would
    // prove nothing.
    EXPECT_NE(Saved(doc), fresh);
    doc.Initialize();
    EXPECT_EQ(Saved(doc), fresh);

    FillDocument(doc, 7);
    // Only the memories go back to their preload programs; bank A keeps its 1500 frames.
    doc.ProgramMemorySetInitialize();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(doc.GetProgramMemoryData(i)->GetProgramNumber(),
                  CT2840ProgramMemoryData::GetPreloadProgram(i));
    EXPECT_EQ(doc.GetSampleData(0)->GetLoadedSampleFrameLength(), 1500);

    // Clear leaves the sets without members; a load into it fails instead of reaching a bank.
    doc.Clear();
    EXPECT_EQ(doc.GetSampleData(0), nullptr);
    EXPECT_EQ(doc.GetProgramMemoryData(0), nullptr);
    // What remains is the file header and the GLOB chunk, 512 bytes each.
    EXPECT_EQ(doc.GetFileSize(), 1024);
    EXPECT_EQ(LoadCodeInto(doc, fresh), -2);
}

TEST(T2840AllData, SaveLoadSaveGivesTheSameBytes) {
    CT2840AllData doc;
    FillDocument(doc, 11);
    const Bytes first = Saved(doc);
    EXPECT_EQ(first.size(), size_t(doc.GetFileSize()));
    EXPECT_EQ(HfcGetBE32(first.data() + 8), first.size());

    CTestMemoryFile file(first);
    CT2840AllData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(&file));
    EXPECT_EQ(Saved(loaded), first);
    const CT2840SampleData& a = *loaded.GetSampleData(0);
    ASSERT_EQ(a.GetLoadedSampleFrameLength(), 1500);
    // A frame is 4 bytes, two channels of 16 bits, so this compares 6000 bytes.
    EXPECT_EQ(0, std::memcmp(a.GetAudioDataPtr(), doc.GetSampleData(0)->GetAudioDataPtr(), 1500 * 4));
    EXPECT_EQ(loaded.GetSampleData(2)->GetSampleType(), 1);
    EXPECT_EQ(
        0, std::memcmp(&loaded.GetGlobalData()->GetGlobalData(), &doc.GetGlobalData()->GetGlobalData(), 256));

    CT2840AllData live;
    ASSERT_TRUE(live.Assign(&loaded));
    EXPECT_EQ(Saved(live), first);
}

TEST(T2840AllData, ChunksLoadInAnyOrder) {
    CT2840AllData doc;
    FillDocument(doc, 3);
    const Bytes saved = Saved(doc);
    auto chunks = ChunksOf(saved);
    // SMPL x 4, GLOB, PROG x 8.
    std::vector<Bytes> reordered(chunks.begin() + 9, chunks.end());
    reordered.insert(reordered.end(), chunks.begin(), chunks.begin() + 9);
    CTestMemoryFile file(FileOf(reordered));
    CT2840AllData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(&file));
    // Saving writes the chunks in its own fixed order, so the bytes match the first file although
    // they were read in another.
    EXPECT_EQ(Saved(loaded), saved);

    // The earlier model's magic is read the same way.
    Bytes earlier = saved;
    std::memcpy(earlier.data(), "ZQ7+", 4);
    EXPECT_EQ(LoadCode(earlier), -1);
}

TEST(T2840AllData, LoadErrors) {
    CT2840AllData doc;
    FillDocument(doc, 5);
    const Bytes good = Saved(doc);
    const auto chunks = ChunksOf(good);
    // Works on a copy of the chunks and rebuilds the file with counts 1, 8 and 4 and the right
    // size, so the change made is the only thing wrong with it.
    auto with = [&](auto change) {
        auto c = chunks;
        change(c);
        return FileOf(c);
    };
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes badCheckSum = good;
    // Byte 20 of the GLOB chunk lies behind its 16-byte header, in the data that the checksum
    // covers.
    badCheckSum[512 + 20] ^= 1;
    Bytes refused = good;
    // Bank A's chunk follows the file header, GLOB and eight PROG chunks of 1024 bytes, so it
    // starts at 9216.
    const size_t bankA = 512 + 512 + 8 * 1024;
    HfcPutBE32(refused.data() + bankA + 16 + 4, 0x7FFFFC00);  // bank A's native header: far past a bank
    // g++ 12 at -O3 takes the chunk list for empty while inserting its own first element (a known
    // false positive of -Warray-bounds); it holds every chunk of the file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const Bytes secondGlob = with([](auto& c) { c.insert(c.begin() + 1, c[0]); });
#pragma GCC diagnostic pop

    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    // An inserted chunk makes 14 in the file while the header still announces 13. In front of
    // known chunks that is an error; the same unknown chunk after the last one does no harm, as
    // the check below the loop shows.
    const Case cases[] = {
        {"short file header", Bytes(good.begin(), good.begin() + 100), 2},
        {"bad magic", badMagic, 4},
        {"checksum", badCheckSum, 6},
        {"sample refused", refused, 12},
        {"unknown chunk first", with([](auto& c) { c.insert(c.begin(), UnknownChunk(1)); }), 13},
        {"unknown chunk of length 0", with([](auto& c) { c.insert(c.begin() + 3, UnknownChunk(0)); }), 13},
        {"unknown chunk pointing back", with([](auto& c) { c.insert(c.begin() + 3, UnknownChunk(0xFFFE)); }),
         13},
        {"second chunk a second GLOB", secondGlob, 13},
        {"counts announce 12", FileOf(chunks, 1, 8, 3), 13},
        {"ends inside a chunk", Bytes(good.begin(), good.begin() + long(bankA) + 100), 2},
        {"ends at a chunk boundary", Bytes(good.begin(), good.begin() + long(bankA)), 2},
        {"ends after the file header", Bytes(good.begin(), good.begin() + 512), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadCode(c.bytes), c.code) << c.what;

    // Unknown chunks are skipped when the turns allow it.
    EXPECT_EQ(LoadCode(with([](auto& c) { c.push_back(UnknownChunk(1)); })), -1);
}

TEST(T2840AllData, ShortWrites) {
    CT2840AllData doc;
    CTestMemoryFile header;
    // One byte short of the file header. This failure is answered with false, the answer a
    // cancelled save gives too, so the cancel flag must tell them apart.
    header.SetWriteLimit(511);
    EXPECT_FALSE(doc.SaveToFile(&header));
    EXPECT_FALSE(doc.IsSaveCanceled());
    // The limits fall into GLOB, the first PROG, bank A and bank D of an empty document's 11264
    // bytes. Past the file header a short write throws.
    for (long limit : {600L, 2000L, 9300L, 11000L}) {
        CTestMemoryFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(FileErrorOf([&] { doc.SaveToFile(&file); }), 3) << limit;
    }
}

// A document whose program-memory copy fails, as one short of memory would, after the samples
// were copied.
class CFailingMemorySet : public CT2840ProgramMemorySet {
public:
    // The copy is really made before the failure is reported, so the document cannot count on the
    // new set being untouched.
    bool Assign(CT2840ProgramMemorySet* other) override {
        CT2840ProgramMemorySet::Assign(other);
        return false;
    }
};

class CFailingDocument : public CT2840AllData {
protected:
    // The base class constructor does not reach this override, so the document starts with an
    // ordinary set and only sets made later fail.
    CT2840ProgramMemorySet* NewProgramMemorySet() override { return new CFailingMemorySet; }
};

TEST(T2840AllData, ASaveBeyondTheFileSizeLimitReportsTheWriteErrorAndKeepsTheOldFile) {
    CTestTempDir dir;
    CT2840AllData doc;
    FillDocument(doc, 5);
    const Bytes old = Saved(doc);
    {
        CHfcFile file;
        ASSERT_TRUE(file.MacCreateOpen(dir.Path().c_str(), "song.q7a", 2, 0, 0));
        ASSERT_EQ(file.Write(old.data(), static_cast<long>(old.size())), static_cast<long>(old.size()));
        ASSERT_TRUE(file.Commit());
    }
    // Another seed gives a file of the same size with other bytes, so a replaced file would show
    // in the comparison.
    FillDocument(doc, 6);
    // As under `ulimit -f`, in a child with the signal's default action.
    const int status = RunInChildProcess([&] {
        // The default action ends the process, so a save that leaves the signal alone shows as a
        // negative status. The signal action and the limit apply to a whole process, which is why
        // a child runs this.
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        // Half the old size makes the limit strike in the middle of the save. The 100 and 101
        // below report a failed setup and lie outside the error codes.
        limit.rlim_cur = old.size() / 2;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        CHfcFile file;
        if (!file.MacCreateOpen(dir.Path().c_str(), "song.q7a", 2, 0, 0)) return 101;
        const int code = FileErrorOf([&] { doc.SaveToFile(&file); });
        file.Close();
        return code;
    });
    EXPECT_EQ(status, CT2840FileException::kWriteData)
        << "a negative status is the signal that ended the save";
    CHfcFile in;
    ASSERT_TRUE(in.Open(dir.PathOf("song.q7a").c_str(), 1));
    // The extra byte lets the read come out longer if the file has grown.
    Bytes now(old.size() + 1);
    EXPECT_EQ(in.Read(now.data(), static_cast<long>(now.size())), static_cast<long>(old.size()));
    now.resize(old.size());
    EXPECT_EQ(now, old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "the temporary stays";
}

TEST(T2840AllData, AssignIsAllOrNothing) {
    CT2840AllData other;
    FillDocument(other, 21);
    CFailingDocument live;
    FillDocument(live, 99);
    const Bytes before = Saved(live);
    CT2840SampleData* bank = live.GetSampleData(0);
    EXPECT_FALSE(live.Assign(&other));
    // The bank must be the same object, not merely an equal one, since others may hold its
    // address.
    EXPECT_EQ(live.GetSampleData(0), bank);
    EXPECT_EQ(Saved(live), before);
    EXPECT_FALSE(live.Assign(static_cast<CT2840AllData*>(nullptr)));
    EXPECT_EQ(Saved(live), before);
    EXPECT_TRUE(live.Assign(&live));
}

// A program-memory set that gets no new member once it is made, as one short of memory would.
class CNoNewMemorySet : public CT2840ProgramMemorySet {
public:
    // While the base constructor runs, NewData is still the base class's own, so the refusal
    // concerns only members asked for later.
    CNoNewMemorySet() { m_bRefuse = true; }

protected:
    CEfData* NewData() override { return m_bRefuse ? nullptr : CT2840ProgramMemorySet::NewData(); }
    bool m_bRefuse = false;
};

class CNoNewMemoryDocument : public CT2840AllData {
protected:
    // As with the failing document, the set made during construction is an ordinary one, which is
    // why the test can fill the document first.
    CT2840ProgramMemorySet* NewProgramMemorySet() override { return new CNoNewMemorySet; }
};

TEST(T2840AllData, AssignThatCannotRebuildTheMemoriesFailsAndChangesNothing) {
    CT2840AllData other;
    FillDocument(other, 21);
    CNoNewMemoryDocument live;
    FillDocument(live, 99);
    const Bytes before = Saved(live);
    EXPECT_FALSE(live.Assign(&other));
    // Memory 7 is the last one, so a rebuild that stopped early would leave it missing. Checking
    // it first also keeps the save below from working on an incomplete set.
    ASSERT_NE(live.GetProgramMemoryData(7), nullptr);
    EXPECT_EQ(Saved(live), before);
}

TEST(T2840AllData, TakeOverMovesTheBanksAudioAndCopiesTheRestOrChangesNothing) {
    CT2840AllData other;
    FillDocument(other, 21);
    const Bytes expected = Saved(other);
    const uint8_t* audio = other.GetSampleData(2)->GetAudioDataPtr();
    CT2840AllData live;
    FillDocument(live, 99);
    CT2840SampleData* bank = live.GetSampleData(2);
    ASSERT_TRUE(live.TakeOver(&other));
    // The bank object stays with its document and only the audio buffer inside it changes hands.
    EXPECT_EQ(live.GetSampleData(2), bank);
    EXPECT_EQ(bank->GetAudioDataPtr(), audio) << "the audio changes hands, not copied";
    EXPECT_EQ(Saved(live), expected);

    // A document without its parts (Clear deletes them) can neither give nor take.
    CT2840AllData cleared;
    cleared.Clear();
    EXPECT_FALSE(live.TakeOver(&cleared));
    EXPECT_FALSE(cleared.TakeOver(&live));
    EXPECT_FALSE(live.TakeOver(nullptr));
    EXPECT_TRUE(live.TakeOver(&live));
    EXPECT_EQ(Saved(live), expected);
}

class T2840AllDataSaveTest : public ProgressWindowTest {};

TEST_F(T2840AllDataSaveTest, ConversionBeforeSavingAndACancelledSave) {
    CTestTempDir dir;
    const std::string path = dir.PathOf("song.q7a");
    CT2840AllData doc;
    FillDocument(doc, 1);
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 2));
        ASSERT_TRUE(doc.SaveToFile(&file));
        ASSERT_TRUE(file.Commit());
        file.Close();
    }
    unsigned long long oldSize = 0;
    ASSERT_TRUE(CHfcFile::GetFileSize(path.c_str(), &oldSize));

    // Banks B and D at 44.1 kHz; Cancel in the first conversion's window.
    FillSine(*doc.GetSampleData(1), 44100, 44100);
    // One second of tone at 44.1 kHz. Its 44100 frames must become about 48000 once converted.
    FillSine(*doc.GetSampleData(3), 44100, 44100);
    m_pLoop->InstallTimer(1, [this] {
        if (CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress")) w->Click(kT284, 9000);
    });
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 2));
        EXPECT_FALSE(doc.SaveToFile(&file));
        EXPECT_TRUE(doc.IsSaveCanceled());
        file.Close();  // not committed: the old file stays
    }
    unsigned long long size = 0;
    ASSERT_TRUE(CHfcFile::GetFileSize(path.c_str(), &size));
    EXPECT_EQ(size, oldSize);
    // The cancel leaves both banks at their old rate, the one being converted and the one still
    // waiting.
    EXPECT_EQ(doc.GetSampleData(1)->GetSamplesPerSec(), 44100);
    EXPECT_EQ(doc.GetSampleData(3)->GetSamplesPerSec(), 44100);

    // Saved again, every 44.1 kHz bank is converted first, each behind its own window.
    const size_t shown = m_pDialogs->GetLog().size();
    CTestMemoryFile file;
    ASSERT_TRUE(doc.SaveToFile(&file));
    EXPECT_FALSE(doc.IsSaveCanceled());
    EXPECT_EQ(doc.GetSampleData(1)->GetSamplesPerSec(), 48000);
    EXPECT_EQ(doc.GetSampleData(3)->GetSamplesPerSec(), 48000);
    EXPECT_NEAR(doc.GetSampleData(3)->GetLoadedSampleFrameLength(), 48000, 2);
    // Counts only the windows logged since the second save began, so the cancelled one's window is
    // left out.
    int windows = 0;
    for (size_t i = shown; i < m_pDialogs->GetLog().size(); ++i)
        windows += m_pDialogs->GetLog()[i] == "show DialogProgress";
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(file.Bytes().size(), size_t(doc.GetFileSize()));
}

}  // namespace
