#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/data/T2840DocumentParts.h"

class CEfAudioData;
class CT2840AllData;
class CT2840SampleData;

// The history of the document's changes, for Undo and Redo. It keeps a copy of the document as it
// stands (the present) and, for each step, the parts the step changed as they were before and
// after it: a bank's audio and its play settings, a memory's image or the global data's image.
// Copies are shared and never changed once made, so a bank's audio that a run of steps leaves
// alone is held once, and a step that changes only a bank's settings holds no audio at all.
// A step is taken by comparing the parts the change names with the present (a bank's audio by its
// content stamp, so an untouched bank costs little to compare). Undo and Redo give the document back
// its parts bit for bit. Bounded by a number of steps and by the bytes the steps hold; the
// oldest go first, and the latest step is always kept.
class CT2840UndoHistory {
public:
    // How a change may join the step before it: never; as a drag (while the mouse is held by the
    // same press); as a run of wheel turns or keys (within a second of the last, on the same field).
    enum class Join { kNever, kDrag, kRun };

    // What the user did, as the step is to remember it.
    struct tagCause {
        const char* name = nullptr;  // the step's name, or null for none
        Join join = Join::kNever;
        uint64_t press = 0;  // the press a drag belongs to
        // The parts the change touched: only they are compared with the present.
        tagT2840Touched touched = tagT2840Touched::All();
    };
    // Where the step happened, shown again when it is undone or redone.
    struct tagPlace {
        int32_t page = 0;
        int32_t bank = 0;
        int32_t globalPage = 0;
        int32_t extCtrlPage = 0;
        int32_t controller = 0;
        int32_t memory = -1;  // the memory selected on its page, -1 for none known
    };

    CT2840UndoHistory();
    ~CT2840UndoHistory();
    CT2840UndoHistory(const CT2840UndoHistory&) = delete;
    CT2840UndoHistory& operator=(const CT2840UndoHistory&) = delete;

    // At most steps steps (0: no history at all) and bytes bytes of the steps' copies.
    void SetLimits(int steps, size_t bytes);
    int GetStepLimit() const { return m_iStepLimit; }
    size_t GetByteLimit() const { return m_uByteLimit; }
    bool IsEnabled() const { return m_iStepLimit > 0; }
    // Keeps the present (the document's shared copies, GetPresent) even with no steps at all, for
    // a reader of the document on another thread.
    void SetKeepsPresent(bool keeps) { m_bKeepsPresent = keeps; }
    bool KeepsPresent() const { return IsEnabled() || m_bKeepsPresent; }

    // The document became this one (New, Open): the history is emptied and the document, as it is,
    // is the state last saved (unless saved is false: then no state of the history is). False when
    // the present could not be copied (no history then).
    bool Reset(CT2840AllData* document, bool saved = true);
    // Lets go of everything held; the next Record starts from Reset again.
    void Clear();

    // After a change: compares the parts the cause names with the present and takes a step of what
    // differs (or lets it join the step before). True when a step was taken or joined. When the
    // copies cannot be had the history is emptied and starts again from the document as it is now.
    bool Record(CT2840AllData* document, const tagCause& cause, const tagPlace& place);
    // With a check (the tests set one; the program none) every Record compares the parts the cause
    // did not name too, takes them into the step as the others, and calls the check with the mask
    // of those that changed: a change that names the wrong part fails a test and loses no step.
    // Answers the check set before.
    static std::function<void(uint32_t)> SetTouchedCheck(std::function<void(uint32_t unnamed)> check);
    // The last Record found the document as the history holds it: the change changed nothing.
    bool FoundNothingChanged() const { return m_bUnchanged; }
    // True once after the history was emptied, or could not start, for want of memory; told once
    // until it holds the document again.
    bool TakeMemoryShortage() { return std::exchange(m_bShortage, false); }

    bool CanUndo() const { return m_iCurrent > 0; }
    bool CanRedo() const { return m_iCurrent < int(m_aSteps.size()); }
    // The name of the step Undo or Redo would take; "" for none or a step without a name.
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    // Gives the document back its state before (Undo) or after (Redo) the step. The place of the
    // step and the parts it changed (a mask of tagT2840Part) are given back. False, and the document
    // unchanged, when there is no step or the copy of a bank's audio could not be had.
    bool Undo(CT2840AllData* document, tagPlace* place, uint32_t* parts);
    bool Redo(CT2840AllData* document, tagPlace* place, uint32_t* parts);

    // The document as it stands is the one last saved; IsClean answers whether it is again.
    void MarkClean() { m_iClean = m_iCurrent; }
    bool IsClean() const { return m_iClean == m_iCurrent; }

    // The document as the history holds it now: its parts' shared copies, which are never changed
    // and stay valid after the history has moved on. False when it holds none (no history, or a
    // shortage lost it until the next change).
    bool GetPresent(tagT2840DocumentParts* parts) const;

    int GetNumSteps() const { return int(m_aSteps.size()); }
    int GetCurrentStep() const { return m_iCurrent; }
    // The bytes of the copies the steps hold (a copy two steps share counts once), beside the
    // present, which mirrors the document.
    size_t GetBytes() const { return m_uBytes; }

    // The clock the runs are timed by, in seconds; the program's steady clock by default.
    void SetClock(std::function<double()> clock) { m_fClock = std::move(clock); }
    // Asked before each copy of a bank's audio with its size; false makes the copy fail as if
    // memory were short. For tests.
    void SetAudioCopyCheck(std::function<bool(size_t)> check) { m_fCopyCheck = std::move(check); }

private:
    struct tagPart;
    struct tagStep;

    // The part's state taken from the document; false when a copy failed.
    bool TakeBank(CT2840SampleData* bank, int index, bool withAudio, tagPart* out);
    bool TakeImage(CT2840AllData* document, int part, tagPart* out);
    // A bank's audio copied into the part, stamped anew; false when it could not be had.
    bool CopyAudio(CEfAudioData& audio, tagPart* out);
    // The part's state taken from the document, of a bank its audio only when withAudio (else the
    // present's); false when a copy failed.
    bool Take(CT2840AllData* document, int part, bool withAudio, tagPart* out);
    // The steps of Record: the parts that differ from the present, as the changes of a step (and
    // what the check finds); each change holding only what changed, and what it touched for a run;
    // the step before that the new one joins, or null; the new one joined to it; the new one taken.
    // Compare throws bad_alloc when a copy failed.
    void Compare(CT2840AllData* document, const tagT2840Touched& touched, tagStep* step);
    static void AddChange(tagStep* step, int part, const tagPart& before, const tagPart& now);
    tagStep* StepToJoin(const tagStep& step, const tagCause& cause, double time) const;
    static void JoinInto(tagStep* last, tagStep& step, double time);
    tagStep* Commit(std::unique_ptr<tagStep> step, const tagCause& cause, const tagPlace& place, double time);
    // Puts the parts' states of one side of a step into the document, all or nothing.
    bool Apply(CT2840AllData* document, const tagStep& step, bool after, uint32_t* parts);
    // The present takes what a part's state holds (a part left alone is not held).
    static void Keep(tagPart& present, const tagPart& part);
    void Count(const tagStep& step, int sign);
    void DropOldest();
    void DropRedo();
    void Trim();
    double Now() const;
    void NoteShortage();

    std::vector<tagPart> m_aPresent;
    std::vector<std::unique_ptr<tagStep>> m_aSteps;
    // The copies the steps hold, by address: how many hold each and its size.
    std::unordered_map<const void*, std::pair<int, size_t>> m_mHeld;
    size_t m_uBytes = 0;
    int m_iCurrent = 0;
    int m_iClean = 0;  // -1: the state saved is no longer in the history
    int m_iStepLimit = 500;
    size_t m_uByteLimit = size_t(256) << 20;
    bool m_bHasPresent = false;
    bool m_bKeepsPresent = false;
    bool m_bUnchanged = false;
    bool m_bShortage = false;      // a shortage to tell
    bool m_bShortageTold = false;  // since the history last held the document
    uint64_t m_uNextStamp = 1;
    std::function<double()> m_fClock;
    std::function<bool(size_t)> m_fCopyCheck;
};
