// The history of changes on a document of its own: what a step holds, how changes join into one
// step, the state saved, the bounds, and a copy that cannot be had.
#include "app/data/T2840UndoHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "framework/data/EfDataId.h"
#include "tests/support/MemoryFile.h"

namespace {

using Join = CT2840UndoHistory::Join;

std::vector<unsigned char> Saved(CT2840AllData& doc) {
    CTestMemoryFile file;
    EXPECT_TRUE(doc.SaveToFile(&file));
    return file.Bytes();
}

void Ramp(CT2840SampleData* bank, int seed) {
    const int frames = CT2840SampleData::kMaxFrames;
    for (int i = 0; i < frames; i += 97) bank->SetAudioData(i, 0, (seed + i) % 30000);
    bank->SetLoadedSampleFrameLength(frames / 2);
}

// A short sound at the start of a bank of the rate, the rest of its buffer silent, as an import
// leaves it.
void ShortSound(CT2840SampleData* bank, int frames, int seed, int rate = 48000) {
    bank->Clear();
    if (rate != 48000) bank->SetSamplesPerSec(rate, true);
    for (int i = 0; i < frames; ++i) {
        bank->SetAudioData(i, 0, (seed * 7 + i * 31) % 20000 + 1);
        bank->SetAudioData(i, 1, -((seed + i * 13) % 20000) - 1);
    }
    bank->SetLoadedSampleFrameLength(frames);
}

void SetGlobalByte(CT2840AllData& doc, int at, unsigned char value) {
    tagT2840GlobalData g = doc.GetGlobalData()->GetGlobalData();
    g.aucData[at] = value;
    doc.GetGlobalData()->SetGlobalData(&g);
}

void SetMemoryByte(CT2840AllData& doc, int memory, int at, unsigned char value) {
    tagT2840ProgramMemoryData m = doc.GetProgramMemoryData(memory)->GetProgramMemoryData();
    m.aucData[at] = value;
    doc.GetProgramMemoryData(memory)->SetProgramMemoryData(&m);
}

class UndoHistory : public ::testing::Test {
protected:
    void SetUp() override {
        m_history.SetClock([this] { return m_dNow; });
        ASSERT_TRUE(m_history.Reset(&m_doc));
    }
    bool Record(const char* name = nullptr, Join join = Join::kNever, uint64_t press = 0) {
        CT2840UndoHistory::tagCause cause;
        cause.name = name;
        cause.join = join;
        cause.press = press;
        return m_history.Record(&m_doc, cause, CT2840UndoHistory::tagPlace{});
    }
    bool Undo() { return m_history.Undo(&m_doc, nullptr, nullptr); }
    bool Redo() { return m_history.Redo(&m_doc, nullptr, nullptr); }

    CT2840AllData m_doc;
    CT2840UndoHistory m_history;
    double m_dNow = 100.0;
};

TEST_F(UndoHistory, EachKindOfPartComesBackBitForBitAndInOrder) {
    // A bank's audio, a bank's settings, a memory, the global data, and all at once.
    struct tagCase {
        const char* name;
        void (*change)(CT2840AllData&);
    };
    const tagCase cases[] = {
        {"Import", [](CT2840AllData& d) { Ramp(d.GetSampleData(1), 5); }},
        {"Level", [](CT2840AllData& d) { d.GetSampleData(1)->SetSampleLevel(40); }},
        {"Memory", [](CT2840AllData& d) { SetMemoryByte(d, 6, 20, 0x5A); }},
        {"Global", [](CT2840AllData& d) { SetGlobalByte(d, 9, 0x33); }},
        {"Everything",
         [](CT2840AllData& d) {
             for (int b = 0; b < 4; ++b) Ramp(d.GetSampleData(b), 100 + b);
             for (int m = 0; m < 8; ++m) SetMemoryByte(d, m, 3, uint8_t(m + 1));
             SetGlobalByte(d, 0, 0x77);
         }},
    };
    std::vector<std::vector<unsigned char>> states{Saved(m_doc)};
    for (const tagCase& c : cases) {
        c.change(m_doc);
        ASSERT_TRUE(Record(c.name)) << c.name;
        states.push_back(Saved(m_doc));
        ASSERT_NE(states.back(), states[states.size() - 2]) << c.name;
    }
    EXPECT_EQ(m_history.GetUndoName(), "Everything");
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Saved(m_doc), states[i - 1]) << cases[i - 1].name;
    }
    EXPECT_FALSE(Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Redo());
        EXPECT_EQ(Saved(m_doc), states[i]) << cases[i - 1].name;
    }
    EXPECT_FALSE(Redo());
}

TEST_F(UndoHistory, AStepHoldsOnlyWhatItChanged) {
    const size_t bank = size_t(CT2840SampleData::kMaxFrames) * 4;
    SetGlobalByte(m_doc, 4, 1);
    ASSERT_TRUE(Record());
    EXPECT_LT(m_history.GetBytes(), size_t(4096)) << "a global change holds no bank";
    SetMemoryByte(m_doc, 2, 4, 9);
    ASSERT_TRUE(Record());
    EXPECT_LT(m_history.GetBytes(), size_t(8192)) << "a memory change holds no bank";

    // A run of settings changes on a bank holds no audio; an import holds the audio before and
    // after, of which the empty bank's silence takes nothing.
    for (int level = 0; level < 50; ++level) {
        m_doc.GetSampleData(0)->SetSampleLevel(level);
        ASSERT_TRUE(Record());
    }
    EXPECT_LT(m_history.GetBytes(), size_t(64 * 1024));
    Ramp(m_doc.GetSampleData(0), 1);
    ASSERT_TRUE(Record("Import"));
    EXPECT_GE(m_history.GetBytes(), bank - 97 * 4);
    EXPECT_LT(m_history.GetBytes(), bank + 64 * 1024);
    // A writable look at the audio that changes nothing takes no copy and no step.
    m_doc.GetSampleData(0)->GetAudioDataPtr();
    EXPECT_FALSE(Record());
    // An exchange of two banks copies nothing: the step holds bank D's audio as the document's
    // mirror holds it, and bank A's import.
    const size_t before = m_history.GetBytes();
    m_doc.GetSampleData(0)->SwapAudioData(*m_doc.GetSampleData(3));
    ASSERT_TRUE(Record("Swap"));
    EXPECT_LT(m_history.GetBytes(), before + bank + 64 * 1024);
    m_history.SetAudioCopyCheck([](size_t) { return false; });
    m_doc.GetSampleData(0)->SwapAudioData(*m_doc.GetSampleData(3));
    EXPECT_TRUE(Record("Swap")) << "an exchange back needs no copy either";
}

TEST_F(UndoHistory, AChangeIsComparedInThePartsItNamesAndTheCheckFindsAPartLeftUnnamed) {
    // The check the tests run with gives way to one that lists what it is told, for this test.
    std::vector<uint32_t> told;
    struct tagRestore {
        std::function<void(uint32_t)> check;
        ~tagRestore() { CT2840UndoHistory::SetTouchedCheck(std::move(check)); }
    } restore{CT2840UndoHistory::SetTouchedCheck([&told](uint32_t unnamed) { told.push_back(unnamed); })};
    const auto record = [&](const tagT2840Touched& touched) {
        CT2840UndoHistory::tagCause cause;
        cause.touched = touched;
        return m_history.Record(&m_doc, cause, CT2840UndoHistory::tagPlace{});
    };

    struct tagCase {
        const char* what;
        void (*change)(CT2840AllData&);
        tagT2840Touched touched;
        uint32_t unnamed;  // the parts the check is to be told of
    };
    const tagCase cases[] = {
        {"a memory, named", [](CT2840AllData& d) { SetMemoryByte(d, 3, 20, 0x11); },
         tagT2840Touched::Memory(3), 0},
        {"a memory, named as the global data", [](CT2840AllData& d) { SetMemoryByte(d, 3, 20, 0x22); },
         tagT2840Touched::Global(), tagT2840Part::Memory(3)},
        {"a bank's settings, named", [](CT2840AllData& d) { d.GetSampleData(2)->SetSampleLevel(30); },
         tagT2840Touched::BankSettings(2), 0},
        {"a bank's audio, named as its settings", [](CT2840AllData& d) { Ramp(d.GetSampleData(2), 3); },
         tagT2840Touched::BankSettings(2), tagT2840Part::Bank(2)},
        {"two banks, one named",
         [](CT2840AllData& d) {
             Ramp(d.GetSampleData(0), 4);
             d.GetSampleData(1)->SetSampleLevel(50);
         },
         tagT2840Touched::Bank(0), tagT2840Part::Bank(1)},
        {"everything, named as all",
         [](CT2840AllData& d) {
             Ramp(d.GetSampleData(3), 6);
             SetMemoryByte(d, 7, 5, 0x33);
             SetGlobalByte(d, 9, 0x44);
         },
         tagT2840Touched::All(), 0},
    };
    for (const tagCase& c : cases) {
        told.clear();
        const std::vector<unsigned char> before = Saved(m_doc);
        c.change(m_doc);
        const std::vector<unsigned char> after = Saved(m_doc);
        ASSERT_TRUE(record(c.touched)) << c.what;
        EXPECT_EQ(told, c.unnamed ? std::vector<uint32_t>{c.unnamed} : std::vector<uint32_t>{}) << c.what;
        // Named or not, the step holds the whole change.
        ASSERT_TRUE(Undo()) << c.what;
        EXPECT_EQ(Saved(m_doc), before) << c.what;
        ASSERT_TRUE(Redo()) << c.what;
        EXPECT_EQ(Saved(m_doc), after) << c.what;
    }

    // Without the check, as in the program, only the parts named are looked at: a change of
    // another part is not seen, nor a bank's audio under its settings' name.
    CT2840UndoHistory::SetTouchedCheck(nullptr);
    SetMemoryByte(m_doc, 5, 20, 0x55);
    EXPECT_FALSE(record(tagT2840Touched::Global()));
    EXPECT_TRUE(m_history.FoundNothingChanged());
    Ramp(m_doc.GetSampleData(0), 9);
    EXPECT_FALSE(record(tagT2840Touched::BankSettings(0)));
    EXPECT_TRUE(told.empty());
}

TEST_F(UndoHistory, ADragIsOneStepAndARunEndsAfterASecond) {
    const std::vector<unsigned char> start = Saved(m_doc);
    // One press, many values.
    for (int v = 1; v <= 20; ++v) {
        SetGlobalByte(m_doc, 10, uint8_t(v));
        ASSERT_TRUE(Record(nullptr, Join::kDrag, 7));
        m_dNow += 5.0;  // a slow drag is still one
    }
    EXPECT_EQ(m_history.GetNumSteps(), 1);
    // Another press on the same control is a step of its own.
    SetGlobalByte(m_doc, 10, 30);
    ASSERT_TRUE(Record(nullptr, Join::kDrag, 8));
    EXPECT_EQ(m_history.GetNumSteps(), 2);

    // Wheel turns within a second of each other join; a pause of a second splits them.
    for (int v = 0; v < 5; ++v) {
        SetGlobalByte(m_doc, 11, uint8_t(2 * v + 2));
        ASSERT_TRUE(Record(nullptr, Join::kRun));
        m_dNow += 0.9;
    }
    EXPECT_EQ(m_history.GetNumSteps(), 3);
    m_dNow += 0.2;
    SetGlobalByte(m_doc, 11, 40);
    ASSERT_TRUE(Record(nullptr, Join::kRun));
    EXPECT_EQ(m_history.GetNumSteps(), 4);
    // A run on another field is another step, however soon.
    m_dNow += 0.1;
    SetGlobalByte(m_doc, 12, 1);
    ASSERT_TRUE(Record(nullptr, Join::kRun));
    EXPECT_EQ(m_history.GetNumSteps(), 5);
    // A named operation never joins.
    m_dNow += 0.1;
    SetGlobalByte(m_doc, 12, 2);
    ASSERT_TRUE(Record("Paste", Join::kRun));
    EXPECT_EQ(m_history.GetNumSteps(), 6);

    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved(m_doc), start);
}

TEST_F(UndoHistory, TheStateSavedFollowsUndoRedoAndNewSteps) {
    EXPECT_TRUE(m_history.IsClean());
    SetGlobalByte(m_doc, 1, 1);
    Record();
    EXPECT_FALSE(m_history.IsClean());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(m_history.IsClean());
    ASSERT_TRUE(Redo());
    EXPECT_FALSE(m_history.IsClean());
    m_history.MarkClean();  // saved here
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(m_history.IsClean());
    // A new step from before the save leaves the state saved unreachable.
    SetGlobalByte(m_doc, 2, 2);
    Record();
    EXPECT_FALSE(m_history.IsClean());
    EXPECT_FALSE(m_history.CanRedo());
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(m_history.IsClean());
    // Reset (New, Open) empties it, clean.
    ASSERT_TRUE(m_history.Reset(&m_doc));
    EXPECT_TRUE(m_history.IsClean());
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
}

// A wheel run or a drag that goes on right after a save is a step of its own: the state saved
// stays one Undo away, and the mark comes back there.
TEST_F(UndoHistory, TheStateSavedEndsARunOfJoinedChanges) {
    for (Join join : {Join::kRun, Join::kDrag}) {
        const uint8_t base = join == Join::kRun ? 1 : 11;
        SetGlobalByte(m_doc, 11, base);
        ASSERT_TRUE(Record(nullptr, join, 5));
        m_dNow += 0.2;
        m_history.MarkClean();
        const std::vector<unsigned char> saved = Saved(m_doc);
        const int steps = m_history.GetNumSteps();
        SetGlobalByte(m_doc, 11, base + 1);
        ASSERT_TRUE(Record(nullptr, join, 5));
        EXPECT_EQ(m_history.GetNumSteps(), steps + 1);
        EXPECT_FALSE(m_history.IsClean());
        // Changes after it join as ever.
        m_dNow += 0.2;
        SetGlobalByte(m_doc, 11, base + 2);
        ASSERT_TRUE(Record(nullptr, join, 5));
        EXPECT_EQ(m_history.GetNumSteps(), steps + 1);
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(m_history.IsClean());
        EXPECT_EQ(Saved(m_doc), saved);
        m_dNow += 5.0;
    }
}

// A bank's step keeps the frames its sound holds, not the silence after them, and counts what it
// keeps: many short imports fit the smallest bound, and each comes back bit for bit, whether over
// a bank of its own form (written where it lies) or of another rate (made anew).
TEST_F(UndoHistory, AShortSoundKeepsOnlyItsFrames) {
    m_history.SetLimits(500, size_t(16) << 20);
    std::vector<std::vector<unsigned char>> states{Saved(m_doc)};
    for (int i = 0; i < 60; ++i) {
        ShortSound(m_doc.GetSampleData(i % 4), 300 + 100 * (i % 5), i, i % 7 == 3 ? 44100 : 48000);
        ASSERT_TRUE(Record("Import"));
        states.push_back(Saved(m_doc));
    }
    EXPECT_EQ(m_history.GetNumSteps(), 60);
    EXPECT_LT(m_history.GetBytes(), size_t(1) << 20) << "each step holds a few thousand bytes";
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Undo());
        ASSERT_EQ(Saved(m_doc), states[i - 1]) << "undo " << i;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Redo());
        ASSERT_EQ(Saved(m_doc), states[i]) << "redo " << i;
    }

    // A full bank cleared costs the full bank once, its silence nothing.
    const size_t bank = size_t(CT2840SampleData::kMaxFrames) * 4;
    ASSERT_TRUE(m_history.Reset(&m_doc));
    Ramp(m_doc.GetSampleData(2), 9);
    ASSERT_TRUE(Record("Import"));
    const size_t imported = m_history.GetBytes();
    m_doc.GetSampleData(2)->Clear();
    ASSERT_TRUE(Record("Clear"));
    EXPECT_LT(m_history.GetBytes(), imported + 64 * 1024);
    EXPECT_LT(imported, bank + 64 * 1024);
}

// The first snapshot of a document takes the banks nobody has written for silence without reading
// them; a bank written by any path afterwards, even only in its last frame, is still seen as
// changed, kept whole and given back exactly by undo and redo.
TEST(UndoHistoryUntouchedBanks, ABankWrittenByAnyPathIsKeptWholeAndComesBack) {
    const int last = CT2840SampleData::kMaxFrames - 1;
    const size_t bank = size_t(CT2840SampleData::kMaxFrames) * 4;
    // A bank of its own with a sound in its last frame only, to be handed over.
    auto sounding = [last](CT2840SampleData& other) {
        other.Clear();
        other.SetAudioData(last, 1, -1234);
        other.SetLoadedSampleFrameLength(last + 1);
    };
    struct tagCase {
        const char* name;
        std::function<void(CT2840SampleData*)> write;
        size_t least = bank;  // the bytes the step holds at least
    };
    const tagCase cases[] = {
        {"a value stored", [last](CT2840SampleData* b) { b->SetAudioData(last, 0, 77); }},
        {"a writable pointer",
         [](CT2840SampleData* b) { b->GetAudioDataPtr()[b->GetAudioMemorySize() - 1] = 5; }},
        {"a block image",
         [&](CT2840SampleData* b) {
             CT2840SampleData other;
             sounding(other);
             std::vector<unsigned char> image(size_t(other.GetBlockSize()));
             ASSERT_TRUE(other.GetBlockData(image.data(), int(image.size()), 0));
             ASSERT_TRUE(b->SetBlockData(image.data(), int(image.size())));
         }},
        {"a bank copied",
         [&](CT2840SampleData* b) {
             CT2840SampleData other;
             sounding(other);
             ASSERT_TRUE(b->Assign(&other));
         }},
        {"a bank handed over",
         [&](CT2840SampleData* b) {
             CT2840SampleData other;
             sounding(other);
             b->TakeOver(&other);
         }},
        {"audio assigned",
         [&](CT2840SampleData* b) {
             CT2840SampleData other;
             sounding(other);
             ASSERT_TRUE(b->CEfAudioData::Assign(other));
         }},
        {"a silent bank copied, then written",
         [last](CT2840SampleData* b) {
             CT2840SampleData other;
             other.Clear();
             ASSERT_TRUE(b->Assign(&other));
             b->SetAudioData(last, 1, 9);
         }},
        // A file holds the loaded frames only: a short sound at the start.
        {"a bank loaded from a file",
         [](CT2840SampleData* b) {
             CT2840SampleData other;
             ShortSound(&other, 300, 4);
             CTestMemoryFile file;
             ASSERT_TRUE(other.SaveToFile(&file));
             CTestMemoryFile in(file.Bytes());
             ASSERT_TRUE(b->LoadFromFile(&in));
         },
         300 * 4},
    };
    // The file and the bank's whole buffer: the file holds only a bank's loaded frames.
    auto state = [](CT2840AllData& doc) {
        std::vector<unsigned char> bytes = Saved(doc);
        const CEfAudioData& audio = *doc.GetSampleData(2);
        if (audio.IsAllocated())
            bytes.insert(bytes.end(), audio.GetAudioDataPtr(),
                         audio.GetAudioDataPtr() + audio.GetAudioMemorySize());
        return bytes;
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CT2840AllData doc;
        CT2840UndoHistory history;
        ASSERT_TRUE(history.Reset(&doc));
        const std::vector<unsigned char> before = state(doc);
        ASSERT_TRUE(doc.GetSampleData(2)->IsUntouched()) << "the snapshot and the saving only look";
        c.write(doc.GetSampleData(2));
        const std::vector<unsigned char> after = state(doc);
        ASSERT_TRUE(after != before);
        ASSERT_TRUE(history.Record(&doc, CT2840UndoHistory::tagCause{}, CT2840UndoHistory::tagPlace{}));
        EXPECT_EQ(history.GetNumSteps(), 1);
        EXPECT_GE(history.GetBytes(), c.least) << "the step keeps every frame up to the last sounding";
        ASSERT_TRUE(history.Undo(&doc, nullptr, nullptr));
        EXPECT_TRUE(state(doc) == before);
        ASSERT_TRUE(history.Redo(&doc, nullptr, nullptr));
        EXPECT_TRUE(state(doc) == after);
        // Back to silence and written again: the bank given back is seen changed once more.
        ASSERT_TRUE(history.Undo(&doc, nullptr, nullptr));
        c.write(doc.GetSampleData(2));
        ASSERT_TRUE(history.Record(&doc, CT2840UndoHistory::tagCause{}, CT2840UndoHistory::tagPlace{}));
        EXPECT_TRUE(state(doc) == after);
        ASSERT_TRUE(history.Undo(&doc, nullptr, nullptr));
        EXPECT_TRUE(state(doc) == before);
    }
}

TEST_F(UndoHistory, BoundedByStepsAndBytesKeepingTheLatest) {
    m_history.SetLimits(3, size_t(256) << 20);
    for (int i = 1; i <= 10; ++i) {
        SetGlobalByte(m_doc, 20, uint8_t(i));
        Record("Step");
    }
    EXPECT_EQ(m_history.GetNumSteps(), 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Undo());
    EXPECT_FALSE(Undo());
    EXPECT_EQ(m_doc.GetGlobalData()->GetGlobalData().aucData[20], 7);

    // 100 imports with a bound of 16 MB: the bound holds, the last import can be undone.
    CT2840UndoHistory bounded;
    bounded.SetLimits(500, size_t(16) << 20);
    ASSERT_TRUE(bounded.Reset(&m_doc));
    for (int i = 0; i < 100; ++i) {
        Ramp(m_doc.GetSampleData(i % 4), i);
        ASSERT_TRUE(bounded.Record(&m_doc, {"Import"}, {}));
        ASSERT_LE(bounded.GetBytes(), size_t(16) << 20);
    }
    EXPECT_GE(bounded.GetNumSteps(), 1);
    const std::vector<unsigned char> last = Saved(m_doc);
    ASSERT_TRUE(bounded.Undo(&m_doc, nullptr, nullptr));
    ASSERT_TRUE(bounded.Redo(&m_doc, nullptr, nullptr));
    EXPECT_EQ(Saved(m_doc), last);

    // 0 steps: no history at all.
    CT2840UndoHistory off;
    off.SetLimits(0, size_t(256) << 20);
    EXPECT_FALSE(off.Reset(&m_doc));
    SetGlobalByte(m_doc, 21, 1);
    EXPECT_FALSE(off.Record(&m_doc, {}, {}));
    EXPECT_FALSE(off.CanUndo());
}

TEST_F(UndoHistory, ACopyThatCannotBeHadLeavesTheChangeAndEmptiesTheHistory) {
    SetGlobalByte(m_doc, 5, 5);
    ASSERT_TRUE(Record());
    m_history.SetAudioCopyCheck([](size_t) { return false; });
    Ramp(m_doc.GetSampleData(2), 3);
    const std::vector<unsigned char> changed = Saved(m_doc);
    EXPECT_FALSE(Record("Import"));
    EXPECT_EQ(Saved(m_doc), changed);
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.IsClean());
    // Once memory is there again the history goes on from the document as it is.
    m_history.SetAudioCopyCheck(nullptr);
    EXPECT_FALSE(Record());  // starts again from here
    EXPECT_FALSE(m_history.IsClean());
    m_doc.GetSampleData(2)->SetSampleLevel(3);
    ASSERT_TRUE(Record());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved(m_doc), changed);

    // An undo whose copy fails leaves the document as it is. (A bank's buffer of the same size is
    // written over in place, which takes nothing: here the bank was made shorter.)
    m_doc.GetSampleData(1)->SetAudioFrameLength(1000, true);
    ASSERT_TRUE(Record("Import"));
    const std::vector<unsigned char> imported = Saved(m_doc);
    m_history.SetAudioCopyCheck([](size_t) { return false; });
    EXPECT_FALSE(Undo());
    EXPECT_EQ(Saved(m_doc), imported);
    EXPECT_TRUE(m_history.CanUndo());
}

}  // namespace
