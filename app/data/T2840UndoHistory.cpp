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

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// One part of the document as it was at some moment: a bank's audio and settings, or the block of
// a memory or of the global data. Shared between the present and the steps, never changed.
struct CT2840UndoHistory::tagPart {
    std::shared_ptr<CEfAudioData> audio;
    uint64_t stamp = 0;  // the audio's stamp, which the bank carries while it is unchanged
    std::shared_ptr<CT2840SampleData> settings;
    std::shared_ptr<std::vector<unsigned char>> image;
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

std::shared_ptr<CEfAudioData> CT2840UndoHistory::CopyAudio(CEfAudioData& audio) {
    const size_t size = size_t(audio.GetAudioMemorySize());
    if (m_fCopyCheck && !m_fCopyCheck(size)) return nullptr;
    auto copy = std::shared_ptr<CEfAudioData>(new (std::nothrow) CEfAudioData);
    if (!copy) return nullptr;
    // Silence (a bank cleared, the empty document's) is held as a fresh zeroed buffer, which the
    // system gives without memory until it is written: the copy of an empty bank costs nothing.
    const CEfAudioData& source = audio;
    const uint8_t* bytes = source.GetAudioDataPtr();
    static const uint8_t kZeros[4096] = {};
    size_t zeros = 0;
    while (bytes && zeros < size) {
        const size_t run = std::min(sizeof kZeros, size - zeros);
        if (std::memcmp(bytes + zeros, kZeros, run) != 0) break;
        zeros += run;
    }
    if (bytes && zeros == size) {
        if (!copy->SetNumChannels(source.GetNumChannels(), false) ||
            !copy->SetSamplesPerSec(source.GetSamplesPerSec(), false) ||
            !copy->SetBitsPerSample(source.GetBitsPerSample(), false) ||
            !copy->SetAudioFrameLength(source.GetAudioFrameLength(), true) ||
            copy->GetAudioMemorySize() != source.GetAudioMemorySize())
            return nullptr;
    } else if (!copy->Assign(audio)) {
        return nullptr;
    }
    copy->SetContentStamp(m_uNextStamp++);
    return copy;
}

bool CT2840UndoHistory::TakeBank(CT2840SampleData* bank, int index, tagPart* out) {
    const bool hadPresent = m_bHasPresent && index < int(m_aPresent.size());
    const tagPart* present = hadPresent ? &m_aPresent[size_t(index)] : nullptr;
    const uint64_t stamp = bank->GetContentStamp();
    if (present && stamp != 0 && stamp == present->stamp) {
        out->audio = present->audio;
    } else {
        // The audio of another bank, moved here by an exchange, is shared rather than copied.
        for (const tagPart& other : m_aPresent) {
            if (stamp != 0 && other.audio && other.stamp == stamp) out->audio = other.audio;
        }
        // Written to without being changed (a writable look at it): the same content is kept.
        if (!out->audio && present && present->audio) {
            const CEfAudioData& held = *present->audio;
            const CEfAudioData& now = *bank;
            if (held.GetNumChannels() == now.GetNumChannels() &&
                held.GetSamplesPerSec() == now.GetSamplesPerSec() &&
                held.GetBitsPerSample() == now.GetBitsPerSample() &&
                held.GetAudioFrameLength() == now.GetAudioFrameLength() &&
                held.GetAudioMemorySize() == now.GetAudioMemorySize() &&
                held.IsAllocated() == now.IsAllocated() &&
                (!now.IsAllocated() || std::memcmp(held.GetAudioDataPtr(), now.GetAudioDataPtr(),
                                                   size_t(now.GetAudioMemorySize())) == 0))
                out->audio = present->audio;
        }
        if (!out->audio) out->audio = CopyAudio(*bank);
        if (!out->audio) return false;
    }
    out->stamp = out->audio->GetContentStamp();
    bank->SetContentStamp(out->stamp);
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

bool CT2840UndoHistory::TakeImage(CT2840AllData* document, int part, tagPart* out) {
    const unsigned char* block = nullptr;
    size_t size = 0;
    if (part == kGlobalPart) {
        CT2840GlobalData* global = document->GetGlobalData();
        if (!global) return false;
        block = global->GetGlobalData().aucData;
        size = CT2840GlobalData::kBlockBytes;
    } else {
        CT2840ProgramMemoryData* memory = document->GetProgramMemoryData(part - kNumBanks);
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
        std::vector<tagPart> present(kNumParts);
        for (int part = 0; part < kNumParts; ++part) {
            const bool taken = part < kNumBanks
                                   ? TakeBank(document->GetSampleData(part), part, &present[size_t(part)])
                                   : TakeImage(document, part, &present[size_t(part)]);
            if (!taken) return false;
        }
        m_aPresent = std::move(present);
        m_bHasPresent = true;
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
}

void CT2840UndoHistory::Keep(tagPart& present, const tagPart& part) {
    if (part.audio) {
        present.audio = part.audio;
        present.stamp = part.stamp;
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

bool CT2840UndoHistory::Record(CT2840AllData* document, const tagCause& cause, const tagPlace& place) {
    if (!KeepsPresent() || !document || !document->IsComplete()) return false;
    if (!m_bHasPresent) {
        // Lost to a shortage before: the history starts again from here, with no state saved.
        Reset(document);
        m_iClean = -1;
        return false;
    }
    try {
        auto step = std::make_unique<tagStep>();
        for (int part = 0; part < kNumParts; ++part) {
            tagPart now;
            const bool taken = part < kNumBanks ? TakeBank(document->GetSampleData(part), part, &now)
                                                : TakeImage(document, part, &now);
            if (!taken) throw std::bad_alloc();
            const tagPart& before = m_aPresent[size_t(part)];
            if (now.audio == before.audio && now.settings == before.settings && now.image == before.image)
                continue;
            tagStep::tagChange change{part, before, now, {}};
            // A step holds only what it changed: a bank's audio or settings left alone are not kept.
            if (now.audio == before.audio) {
                change.before.audio = change.after.audio = nullptr;
                change.before.stamp = change.after.stamp = 0;
            }
            if (now.settings == before.settings) change.before.settings = change.after.settings = nullptr;
            if (part < kNumBanks) {
                uint32_t touched = now.settings->AudioInfoDifference(*before.settings);
                if (now.audio != before.audio) touched |= 1u << 31;
                change.touched.resize(4);
                std::memcpy(change.touched.data(), &touched, 4);
            } else {
                change.touched.resize(now.image->size());
                for (size_t i = 0; i < now.image->size(); ++i)
                    change.touched[i] = (*now.image)[i] ^ (*before.image)[i];
            }
            step->changes.push_back(std::move(change));
        }
        if (step->changes.empty()) return false;
        const double time = Now();

        // A drag goes on as long as the same press holds it; a run while the turns come within a
        // second of each other on the same field. Either only on the step last taken, and the
        // parts it changed.
        tagStep* last =
            m_iCurrent > 0 && m_iCurrent == int(m_aSteps.size()) ? m_aSteps.back().get() : nullptr;
        bool join = last && !cause.name && cause.join != Join::kNever && last->join == cause.join &&
                    last->changes.size() == step->changes.size();
        if (join && cause.join == Join::kDrag) join = last->press == cause.press;
        if (join && cause.join == Join::kRun) join = time - last->time < kRunPause;
        for (size_t i = 0; join && i < step->changes.size(); ++i) {
            const auto& was = last->changes[i];
            const auto& now = step->changes[i];
            join = was.part == now.part;
            if (join && cause.join == Join::kRun) {
                bool shared = false;
                for (size_t b = 0; b < was.touched.size() && b < now.touched.size(); ++b)
                    shared = shared || (was.touched[b] & now.touched[b]) != 0;
                join = shared;
            }
        }
        if (join) {
            Count(*last, -1);
            for (size_t i = 0; i < step->changes.size(); ++i) {
                // What the step had left alone until now was, before the step, as it was before
                // this change.
                auto& was = last->changes[i];
                auto& now = step->changes[i];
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
            Count(*last, +1);
            // The state saved, if it was the one the step led to, is passed by now.
            if (m_iClean == m_iCurrent) m_iClean = -1;
        } else {
            step->name = cause.name ? cause.name : "";
            step->place = place;
            step->join = cause.join;
            step->press = cause.press;
            step->time = time;
            DropRedo();
            Count(*step, +1);
            m_aSteps.push_back(std::move(step));
            ++m_iCurrent;
            last = m_aSteps.back().get();
        }
        for (const auto& change : last->changes) Keep(m_aPresent[size_t(change.part)], change.after);
        Trim();
        return true;
    } catch (const std::bad_alloc&) {
        // The change stays done; what came before it can no longer be given back, and the
        // document as it is now was never saved.
        Reset(document);
        m_iClean = -1;
        return false;
    }
}

bool CT2840UndoHistory::Apply(CT2840AllData* document, const tagStep& step, bool after, uint32_t* parts) {
    if (!document->IsComplete()) return false;
    // A bank's buffer of the size wanted is written over where it is, which takes no memory; every
    // other copy is made first, so that a shortage leaves the document as it was.
    const auto inPlace = [&](const tagStep::tagChange& change, const CEfAudioData& wanted) {
        const CEfAudioData& bank = *document->GetSampleData(change.part);
        return bank.IsAllocated() && wanted.IsAllocated() &&
               bank.GetAudioMemorySize() == wanted.GetAudioMemorySize() &&
               int64_t(wanted.GetBytesPerFrame()) * wanted.GetAudioFrameLength() ==
                   wanted.GetAudioMemorySize();
    };
    std::vector<std::pair<int, std::unique_ptr<CEfAudioData>>> audio;
    try {
        for (const auto& change : step.changes) {
            const tagPart& part = after ? change.after : change.before;
            if (change.part >= kNumBanks || !part.audio ||
                part.audio == m_aPresent[size_t(change.part)].audio || inPlace(change, *part.audio))
                continue;
            if (m_fCopyCheck && !m_fCopyCheck(size_t(part.audio->GetAudioMemorySize()))) return false;
            auto copy = std::unique_ptr<CEfAudioData>(new (std::nothrow) CEfAudioData);
            if (!copy || !copy->Assign(*part.audio)) return false;
            audio.emplace_back(change.part, std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t touched = 0;
    for (const auto& change : step.changes) {
        const tagPart& part = after ? change.after : change.before;
        if (change.part < kNumBanks) {
            CT2840SampleData* bank = document->GetSampleData(change.part);
            bool copied = false;
            for (auto& [index, copy] : audio) {
                if (index == change.part) {
                    bank->SwapAudioData(*copy);
                    copied = true;
                }
            }
            if (!copied && part.audio && part.audio != m_aPresent[size_t(change.part)].audio)
                bank->CEfAudioData::Assign(*part.audio);
            if (part.audio) bank->SetContentStamp(part.stamp);
            if (part.settings) bank->AssignAudioInfo(part.settings.get());
        } else if (change.part == kGlobalPart) {
            tagT2840GlobalData block;
            std::memcpy(block.aucData, part.image->data(), sizeof(block.aucData));
            document->GetGlobalData()->SetGlobalData(&block);
        } else {
            tagT2840ProgramMemoryData block;
            std::memcpy(block.aucData, part.image->data(), sizeof(block.aucData));
            document->GetProgramMemoryData(change.part - kNumBanks)->SetProgramMemoryData(&block);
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
    if (!parts || !m_bHasPresent || m_aPresent.size() != size_t(kNumParts)) return false;
    for (int bank = 0; bank < kNumBanks; ++bank) {
        const tagPart& part = m_aPresent[size_t(bank)];
        if (!part.audio || !part.settings) return false;
        parts->banks[bank].audio = part.audio;
        parts->banks[bank].settings = part.settings;
    }
    for (int memory = 0; memory < kNumMemories; ++memory) {
        parts->memories[memory] = m_aPresent[size_t(kNumBanks + memory)].image;
        if (!parts->memories[memory]) return false;
    }
    parts->global = m_aPresent[size_t(kGlobalPart)].image;
    return parts->global != nullptr;
}

std::string CT2840UndoHistory::GetUndoName() const {
    return CanUndo() ? m_aSteps[size_t(m_iCurrent - 1)]->name : std::string();
}

std::string CT2840UndoHistory::GetRedoName() const {
    return CanRedo() ? m_aSteps[size_t(m_iCurrent)]->name : std::string();
}
