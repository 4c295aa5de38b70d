#include "app/data/T2840UndoHistory.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "app/data/T2840AllData.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"

namespace {

// A run of wheel turns or keys ends after a pause this long, in seconds.
constexpr double kRunPause = 1.0;

// The check every Record makes of the parts a change did not name; none in the program.
std::function<void(uint32_t)>& TouchedCheck() {
    static std::function<void(uint32_t)> s_fCheck;
    return s_fCheck;
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The bytes of size at p up to the last one that is not zero.
size_t BytesUpToSilence(const uint8_t* p, size_t size) {
    static const uint8_t kZeros[4096] = {};
    while (size > 0) {
        const size_t run = std::min(sizeof kZeros, size);
        if (std::memcmp(p + size - run, kZeros, run) != 0) break;
        size -= run;
    }
    while (size > 0 && p[size - 1] == 0) --size;
    return size;
}

// The same format, frame for frame.
bool SameForm(const CEfAudioData& a, const CEfAudioData& b) {
    return a.GetNumChannels() == b.GetNumChannels() && a.GetSamplesPerSec() == b.GetSamplesPerSec() &&
           a.GetBitsPerSample() == b.GetBitsPerSample();
}

// A bank's whole buffer: allocated and exactly its frames long.
bool IsWholeBuffer(const CEfAudioData& audio) {
    return audio.IsAllocated() &&
           int64_t(audio.GetBytesPerFrame()) * audio.GetAudioFrameLength() == audio.GetAudioMemorySize();
}

}  // namespace

// One part of the document as it was at some moment: a bank's audio and settings, or the block of
// a memory or of the global data. Shared between the present and the steps, never changed.
struct CT2840UndoHistory::tagPart {
    // A bank's audio in its format: of a whole buffer only its frames up to the last that is not
    // silent, the rest being zeros; else as the bank holds it.
    std::shared_ptr<CEfAudioData> audio;
    uint64_t stamp = 0;  // the audio's stamp, which the bank carries while it is unchanged
    int32_t frames = 0;  // the bank's frame length, which audio may fall short of
    bool whole = false;  // the bank's buffer was whole (and audio may be shortened)
    std::shared_ptr<CT2840SampleData> settings;
    std::shared_ptr<std::vector<unsigned char>> image;

    // Holds the same audio as the bank: what the copy keeps, and zeros after it.
    bool SameAudio(const CEfAudioData& bank) const {
        if (!audio || !SameForm(*audio, bank) || bank.GetAudioFrameLength() != frames) return false;
        if (!whole) {
            return audio->IsAllocated() == bank.IsAllocated() &&
                   audio->GetAudioMemorySize() == bank.GetAudioMemorySize() &&
                   (!bank.IsAllocated() || std::memcmp(audio->GetAudioDataPtr(), bank.GetAudioDataPtr(),
                                                       size_t(bank.GetAudioMemorySize())) == 0);
        }
        if (!IsWholeBuffer(bank)) return false;
        const size_t kept = size_t(audio->GetAudioMemorySize());
        if (bank.IsUntouched()) return kept == 0;
        const uint8_t* now = bank.GetAudioDataPtr();
        return (kept == 0 || std::memcmp(audio->GetAudioDataPtr(), now, kept) == 0) &&
               BytesUpToSilence(now + kept, size_t(bank.GetAudioMemorySize()) - kept) == 0;
    }
    // Copies the audio into the bank's buffer where it lies: of the same form and length, whole.
    bool CanWriteInPlace(const CEfAudioData& bank) const {
        if (!whole) {
            return bank.IsAllocated() && audio->IsAllocated() &&
                   bank.GetAudioMemorySize() == audio->GetAudioMemorySize() && IsWholeBuffer(*audio);
        }
        return SameForm(*audio, bank) && bank.GetAudioFrameLength() == frames && IsWholeBuffer(bank);
    }
    void WriteInPlace(CEfAudioData& bank) const {
        if (!whole) {
            bank.CEfAudioData::Assign(*audio);
            return;
        }
        uint8_t* out = bank.GetAudioDataPtr();
        const size_t kept = size_t(audio->GetAudioMemorySize());
        if (kept) std::memcpy(out, audio->GetAudioDataPtr(), kept);
        std::memset(out + kept, 0, size_t(bank.GetAudioMemorySize()) - kept);
    }
    // The bank's buffer made anew; false when it could not be had.
    bool MakeBuffer(CEfAudioData* out) const {
        if (!whole) return out->Assign(*audio);
        if (!out->SetNumChannels(audio->GetNumChannels(), false) ||
            !out->SetSamplesPerSec(audio->GetSamplesPerSec(), false) ||
            !out->SetBitsPerSample(audio->GetBitsPerSample(), false) ||
            !out->SetAudioFrameLength(frames, true) || !IsWholeBuffer(*out))
            return false;
        const size_t kept = size_t(audio->GetAudioMemorySize());
        if (kept) std::memcpy(out->GetAudioDataPtr(), audio->GetAudioDataPtr(), kept);
        return true;
    }
    // The bytes of the whole buffer.
    size_t BufferBytes() const {
        return whole ? size_t(int64_t(audio->GetBytesPerFrame()) * frames)
                     : size_t(audio->GetAudioMemorySize());
    }
};

struct CT2840UndoHistory::tagStep {
    struct tagChange {
        int part;
        tagPart before;
        tagPart after;
        // What this change touched, for a run to go on only on the same field: for a bank its
        // settings that differ (and bit 31 for its audio), for a block the bits that flipped.
        std::vector<unsigned char> touched;
    };
    std::string name;
    tagPlace place;
    Join join = Join::kNever;
    uint64_t press = 0;
    double time = 0.0;
    std::vector<tagChange> changes;
};

CT2840UndoHistory::CT2840UndoHistory() = default;
CT2840UndoHistory::~CT2840UndoHistory() = default;

void CT2840UndoHistory::SetLimits(int steps, size_t bytes) {
    m_iStepLimit = steps < 0 ? 0 : steps;
    m_uByteLimit = bytes;
    if (!KeepsPresent())
        Clear();
    else
        Trim();
}

double CT2840UndoHistory::Now() const {
    return m_fClock ? m_fClock() : SteadySeconds();
}

void CT2840UndoHistory::Clear() {
    m_aSteps.clear();
    m_mHeld.clear();
    m_aPresent.clear();
    m_uBytes = 0;
    m_iCurrent = 0;
    m_iClean = 0;
    m_bHasPresent = false;
}

bool CT2840UndoHistory::CopyAudio(CEfAudioData& audio, tagPart* out) {
    // Of a whole buffer only the frames up to the last that is not silent are kept (the rest is
    // zeros, given back as such): a short sample, or a bank cleared, costs what it holds.
    const CEfAudioData& source = audio;
    const bool whole = IsWholeBuffer(source);
    const int32_t frameBytes = source.GetBytesPerFrame();
    int32_t kept = source.GetAudioFrameLength();
    if (whole && frameBytes > 0) {
        // A buffer nobody has written is silence throughout, known without reading its pages.
        const size_t used = source.IsUntouched() ? 0
                                                 : BytesUpToSilence(source.GetAudioDataPtr(),
                                                                    size_t(source.GetAudioMemorySize()));
        kept = int32_t((used + size_t(frameBytes) - 1) / size_t(frameBytes));
    }
    const size_t size = whole ? size_t(kept) * size_t(frameBytes) : size_t(source.GetAudioMemorySize());
    if (m_fCopyCheck && !m_fCopyCheck(size)) return false;
    auto copy = std::shared_ptr<CEfAudioData>(new (std::nothrow) CEfAudioData);
    if (!copy) return false;
    if (whole) {
        if (!copy->SetNumChannels(source.GetNumChannels(), false) ||
            !copy->SetSamplesPerSec(source.GetSamplesPerSec(), false) ||
            !copy->SetBitsPerSample(source.GetBitsPerSample(), false) ||
            !copy->SetAudioFrameLength(kept, true) || size_t(copy->GetAudioMemorySize()) != size)
            return false;
        if (size) std::memcpy(copy->GetAudioDataPtr(), source.GetAudioDataPtr(), size);
    } else if (!copy->Assign(audio)) {
        return false;
    }
    copy->SetContentStamp(m_uNextStamp++);
    out->audio = std::move(copy);
    out->frames = source.GetAudioFrameLength();
    out->whole = whole;
    return true;
}

bool CT2840UndoHistory::TakeBank(CT2840SampleData* bank, int index, bool withAudio, tagPart* out) {
    const bool hadPresent = m_bHasPresent && index < int(m_aPresent.size());
    const tagPart* present = hadPresent ? &m_aPresent[size_t(index)] : nullptr;
    if (!withAudio && present && present->audio) {
        // The change left the audio alone: it is the present's, unlooked at.
        out->audio = present->audio;
        out->frames = present->frames;
        out->whole = present->whole;
        out->stamp = present->stamp;
    } else {
        const uint64_t stamp = bank->GetContentStamp();
        // The audio of the present, or of another bank moved here by an exchange, is shared rather
        // than copied; so is the same content written to without being changed (a writable look).
        const tagPart* same = nullptr;
        if (present && stamp != 0 && stamp == present->stamp) same = present;
        for (const tagPart& other : m_aPresent) {
            if (!same && stamp != 0 && other.audio && other.stamp == stamp) same = &other;
        }
        if (!same && present && present->SameAudio(*bank)) same = present;
        if (same) {
            out->audio = same->audio;
            out->frames = same->frames;
            out->whole = same->whole;
        } else if (!CopyAudio(*bank, out)) {
            return false;
        }
        out->stamp = out->audio->GetContentStamp();
        bank->SetContentStamp(out->stamp);
    }
    if (present && present->settings && bank->AudioInfoDifference(*present->settings) == 0) {
        out->settings = present->settings;
    } else {
        auto settings = std::shared_ptr<CT2840SampleData>(new (std::nothrow) CT2840SampleData);
        if (!settings) return false;
        settings->AssignAudioInfo(bank);
        out->settings = std::move(settings);
    }
    return true;
}

bool CT2840UndoHistory::Take(CT2840AllData* document, int part, bool withAudio, tagPart* out) {
    return part < tagT2840Part::kNumBanks ? TakeBank(document->GetSampleData(part), part, withAudio, out)
                                          : TakeImage(document, part, out);
}

bool CT2840UndoHistory::TakeImage(CT2840AllData* document, int part, tagPart* out) {
    const unsigned char* block = nullptr;
    size_t size = 0;
    if (part == tagT2840Part::kGlobal) {
        CT2840GlobalData* global = document->GetGlobalData();
        if (!global) return false;
        block = global->GetGlobalData().aucData;
        size = CT2840GlobalData::kBlockBytes;
    } else {
        CT2840ProgramMemoryData* memory = document->GetProgramMemoryData(part - tagT2840Part::kFirstMemory);
        if (!memory) return false;
        block = memory->GetProgramMemoryData().aucData;
        size = CT2840ProgramMemoryData::kBlockBytes;
    }
    if (m_bHasPresent && part < int(m_aPresent.size())) {
        const tagPart& present = m_aPresent[size_t(part)];
        if (present.image && present.image->size() == size &&
            std::memcmp(present.image->data(), block, size) == 0) {
            out->image = present.image;
            return true;
        }
    }
    out->image = std::make_shared<std::vector<unsigned char>>(block, block + size);
    return true;
}

bool CT2840UndoHistory::Reset(CT2840AllData* document, bool saved) {
    Clear();
    if (!saved) m_iClean = -1;
    if (!KeepsPresent() || !document || !document->IsComplete()) return false;
    try {
        std::vector<tagPart> present(tagT2840Part::kCount);
        for (int part = 0; part < tagT2840Part::kCount; ++part) {
            if (!Take(document, part, true, &present[size_t(part)])) {
                NoteShortage();
                return false;
            }
        }
        m_aPresent = std::move(present);
        m_bHasPresent = true;
        m_bShortageTold = false;
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        NoteShortage();
        return false;
    }
}

void CT2840UndoHistory::NoteShortage() {
    if (!m_bShortageTold) m_bShortage = m_bShortageTold = true;
}

void CT2840UndoHistory::Keep(tagPart& present, const tagPart& part) {
    if (part.audio) {
        present.audio = part.audio;
        present.stamp = part.stamp;
        present.frames = part.frames;
        present.whole = part.whole;
    }
    if (part.settings) present.settings = part.settings;
    if (part.image) present.image = part.image;
}

void CT2840UndoHistory::Count(const tagStep& step, int sign) {
    const auto hold = [&](const void* address, size_t size) {
        if (!address) return;
        auto& entry = m_mHeld[address];
        if (sign > 0 && entry.first++ == 0) {
            entry.second = size;
            m_uBytes += size;
        } else if (sign < 0 && --entry.first == 0) {
            m_uBytes -= entry.second;
            m_mHeld.erase(address);
        }
    };
    for (const auto& change : step.changes) {
        for (const tagPart* part : {&change.before, &change.after}) {
            if (part->audio)
                hold(part->audio.get(), size_t(part->audio->GetAudioMemorySize()) + sizeof(CEfAudioData));
            if (part->settings) hold(part->settings.get(), sizeof(CT2840SampleData));
            if (part->image) hold(part->image.get(), part->image->size() + sizeof(*part->image));
        }
    }
}

void CT2840UndoHistory::DropOldest() {
    Count(*m_aSteps.front(), -1);
    m_aSteps.erase(m_aSteps.begin());
    --m_iCurrent;
    // The state before the oldest step is gone with it.
    m_iClean = m_iClean <= 0 ? -1 : m_iClean - 1;
}

void CT2840UndoHistory::DropRedo() {
    while (int(m_aSteps.size()) > m_iCurrent) {
        Count(*m_aSteps.back(), -1);
        m_aSteps.pop_back();
    }
    if (m_iClean > m_iCurrent) m_iClean = -1;
}

void CT2840UndoHistory::Trim() {
    const auto over = [&] {
        return int(m_aSteps.size()) > m_iStepLimit || (m_aSteps.size() > 1 && m_uBytes > m_uByteLimit);
    };
    while (!m_aSteps.empty() && over()) {
        // Steps to redo go first, then the oldest: the latest step taken stays.
        if (int(m_aSteps.size()) > m_iCurrent) {
            Count(*m_aSteps.back(), -1);
            m_aSteps.pop_back();
            if (m_iClean > int(m_aSteps.size())) m_iClean = -1;
        } else {
            DropOldest();
        }
    }
}

std::function<void(uint32_t)> CT2840UndoHistory::SetTouchedCheck(
    std::function<void(uint32_t unnamed)> check) {
    return std::exchange(TouchedCheck(), std::move(check));
}

void CT2840UndoHistory::Compare(CT2840AllData* document, const tagT2840Touched& touched, tagStep* step) {
    const std::function<void(uint32_t)>& check = TouchedCheck();
    const bool checking = bool(check);
    uint32_t unnamed = 0;
    for (int part = 0; part < tagT2840Part::kCount; ++part) {
        const uint32_t bit = 1u << part;
        if (!(touched.parts & bit) && !checking) continue;
        tagPart now;
        if (!Take(document, part, (touched.audio & bit) || checking, &now)) throw std::bad_alloc();
        const tagPart& before = m_aPresent[size_t(part)];
        if (now.audio == before.audio && now.settings == before.settings && now.image == before.image)
            continue;
        const bool named = (touched.parts & bit) && (now.audio == before.audio || (touched.audio & bit));
        if (!named) unnamed |= bit;
        AddChange(step, part, before, now);
    }
    if (unnamed && checking) check(unnamed);
}

void CT2840UndoHistory::AddChange(tagStep* step, int part, const tagPart& before, const tagPart& now) {
    tagStep::tagChange change{part, before, now, {}};
    // A step holds only what it changed: a bank's audio or settings left alone are not kept.
    if (now.audio == before.audio) {
        change.before.audio = change.after.audio = nullptr;
        change.before.stamp = change.after.stamp = 0;
    }
    if (now.settings == before.settings) change.before.settings = change.after.settings = nullptr;
    if (part < tagT2840Part::kNumBanks) {
        uint32_t bits = now.settings->AudioInfoDifference(*before.settings);
        if (now.audio != before.audio) bits |= 1u << 31;
        change.touched.resize(4);
        std::memcpy(change.touched.data(), &bits, 4);
    } else {
        change.touched.resize(now.image->size());
        for (size_t i = 0; i < now.image->size(); ++i)
            change.touched[i] = (*now.image)[i] ^ (*before.image)[i];
    }
    step->changes.push_back(std::move(change));
}

CT2840UndoHistory::tagStep* CT2840UndoHistory::StepToJoin(const tagStep& step, const tagCause& cause,
                                                          double time) const {
    // A drag goes on as long as the same press holds it; a run while the turns come within a
    // second of each other on the same field. Either only on the step last taken, and the
    // parts it changed.
    tagStep* last = m_iCurrent > 0 && m_iCurrent == int(m_aSteps.size()) ? m_aSteps.back().get() : nullptr;
    // The state saved ends a run: the step that led to it stays as it was.
    if (!last || m_iClean == m_iCurrent || cause.name || cause.join == Join::kNever ||
        last->join != cause.join || last->changes.size() != step.changes.size())
        return nullptr;
    if (cause.join == Join::kDrag && last->press != cause.press) return nullptr;
    if (cause.join == Join::kRun && time - last->time >= kRunPause) return nullptr;
    for (size_t i = 0; i < step.changes.size(); ++i) {
        const auto& was = last->changes[i];
        const auto& now = step.changes[i];
        if (was.part != now.part) return nullptr;
        if (cause.join == Join::kRun) {
            bool shared = false;
            for (size_t b = 0; !shared && b < was.touched.size() && b < now.touched.size(); ++b)
                shared = (was.touched[b] & now.touched[b]) != 0;
            if (!shared) return nullptr;
        }
    }
    return last;
}

void CT2840UndoHistory::JoinInto(tagStep* last, tagStep& step, double time) {
    for (size_t i = 0; i < step.changes.size(); ++i) {
        // What the step had left alone until now was, before the step, as it was before
        // this change.
        auto& was = last->changes[i];
        auto& now = step.changes[i];
        if (now.after.audio) {
            if (!was.before.audio) {
                was.before.audio = now.before.audio;
                was.before.stamp = now.before.stamp;
            }
            was.after.audio = now.after.audio;
            was.after.stamp = now.after.stamp;
        }
        if (now.after.settings) {
            if (!was.before.settings) was.before.settings = now.before.settings;
            was.after.settings = now.after.settings;
        }
        if (now.after.image) was.after.image = now.after.image;
        was.touched = std::move(now.touched);
    }
    last->time = time;
}

CT2840UndoHistory::tagStep* CT2840UndoHistory::Commit(std::unique_ptr<tagStep> step, const tagCause& cause,
                                                      const tagPlace& place, double time) {
    step->name = cause.name ? cause.name : "";
    step->place = place;
    step->join = cause.join;
    step->press = cause.press;
    step->time = time;
    DropRedo();
    Count(*step, +1);
    m_aSteps.push_back(std::move(step));
    ++m_iCurrent;
    return m_aSteps.back().get();
}

bool CT2840UndoHistory::Record(CT2840AllData* document, const tagCause& cause, const tagPlace& place) {
    m_bUnchanged = false;
    if (!KeepsPresent() || !document || !document->IsComplete()) return false;
    if (!m_bHasPresent) {
        // Lost to a shortage before: the history starts again from here, with no state saved.
        Reset(document);
        m_iClean = -1;
        return false;
    }
    try {
        auto step = std::make_unique<tagStep>();
        Compare(document, cause.touched, step.get());
        if (step->changes.empty()) {
            m_bUnchanged = true;
            return false;
        }
        const double time = Now();
        tagStep* last = StepToJoin(*step, cause, time);
        if (last) {
            Count(*last, -1);
            JoinInto(last, *step, time);
            Count(*last, +1);
        } else {
            last = Commit(std::move(step), cause, place, time);
        }
        for (const auto& change : last->changes) Keep(m_aPresent[size_t(change.part)], change.after);
        Trim();
        return true;
    } catch (const std::bad_alloc&) {
        // The change stays done; what came before it can no longer be given back, and the
        // document as it is now was never saved.
        NoteShortage();
        Reset(document);
        m_iClean = -1;
        return false;
    }
}

bool CT2840UndoHistory::Apply(CT2840AllData* document, const tagStep& step, bool after, uint32_t* parts) {
    if (!document->IsComplete()) return false;
    // A bank's buffer of the form wanted is written over where it is, which takes no memory; every
    // other buffer is made first, so that a shortage leaves the document as it was.
    std::vector<std::pair<int, std::unique_ptr<CEfAudioData>>> audio;
    try {
        for (const auto& change : step.changes) {
            const tagPart& part = after ? change.after : change.before;
            if (change.part >= tagT2840Part::kNumBanks || !part.audio ||
                part.audio == m_aPresent[size_t(change.part)].audio ||
                part.CanWriteInPlace(*document->GetSampleData(change.part)))
                continue;
            if (m_fCopyCheck && !m_fCopyCheck(part.BufferBytes())) return false;
            auto copy = std::unique_ptr<CEfAudioData>(new (std::nothrow) CEfAudioData);
            if (!copy || !part.MakeBuffer(copy.get())) return false;
            audio.emplace_back(change.part, std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t touched = 0;
    for (const auto& change : step.changes) {
        const tagPart& part = after ? change.after : change.before;
        if (change.part < tagT2840Part::kNumBanks) {
            CT2840SampleData* bank = document->GetSampleData(change.part);
            bool copied = false;
            for (auto& [index, copy] : audio) {
                if (index == change.part) {
                    bank->SwapAudioData(*copy);
                    copied = true;
                }
            }
            if (!copied && part.audio && part.audio != m_aPresent[size_t(change.part)].audio)
                part.WriteInPlace(*bank);
            if (part.audio) bank->SetContentStamp(part.stamp);
            if (part.settings) bank->AssignAudioInfo(part.settings.get());
        } else if (change.part == tagT2840Part::kGlobal) {
            tagT2840GlobalData block;
            std::memcpy(block.aucData, part.image->data(), sizeof(block.aucData));
            document->GetGlobalData()->SetGlobalData(&block);
        } else {
            tagT2840ProgramMemoryData block;
            std::memcpy(block.aucData, part.image->data(), sizeof(block.aucData));
            document->GetProgramMemoryData(change.part - tagT2840Part::kFirstMemory)
                ->SetProgramMemoryData(&block);
        }
        Keep(m_aPresent[size_t(change.part)], part);
        touched |= 1u << change.part;
    }
    if (parts) *parts = touched;
    return true;
}

bool CT2840UndoHistory::Undo(CT2840AllData* document, tagPlace* place, uint32_t* parts) {
    if (!CanUndo() || !document || !m_bHasPresent) return false;
    const tagStep& step = *m_aSteps[size_t(m_iCurrent - 1)];
    if (!Apply(document, step, false, parts)) return false;
    if (place) *place = step.place;
    --m_iCurrent;
    return true;
}

bool CT2840UndoHistory::Redo(CT2840AllData* document, tagPlace* place, uint32_t* parts) {
    if (!CanRedo() || !document || !m_bHasPresent) return false;
    const tagStep& step = *m_aSteps[size_t(m_iCurrent)];
    if (!Apply(document, step, true, parts)) return false;
    if (place) *place = step.place;
    ++m_iCurrent;
    return true;
}

bool CT2840UndoHistory::GetPresent(tagT2840DocumentParts* parts) const {
    if (!parts || !m_bHasPresent || m_aPresent.size() != size_t(tagT2840Part::kCount)) return false;
    for (int bank = 0; bank < tagT2840Part::kNumBanks; ++bank) {
        const tagPart& part = m_aPresent[size_t(bank)];
        if (!part.audio || !part.settings) return false;
        parts->banks[bank].audio = part.audio;
        parts->banks[bank].settings = part.settings;
    }
    for (int memory = 0; memory < tagT2840Part::kNumMemories; ++memory) {
        parts->memories[memory] = m_aPresent[size_t(tagT2840Part::kFirstMemory + memory)].image;
        if (!parts->memories[memory]) return false;
    }
    parts->global = m_aPresent[size_t(tagT2840Part::kGlobal)].image;
    return parts->global != nullptr;
}

std::string CT2840UndoHistory::GetUndoName() const {
    return CanUndo() ? m_aSteps[size_t(m_iCurrent - 1)]->name : std::string();
}

std::string CT2840UndoHistory::GetRedoName() const {
    return CanRedo() ? m_aSteps[size_t(m_iCurrent)]->name : std::string();
}
