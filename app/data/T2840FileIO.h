#pragma once

#include <functional>
#include <new>

#include "app/core/T2840Exception.h"
#include "framework/core/EfObject.h"
#include "framework/data/EfFileIO.h"

class CHfcFileDialog;

// The target of one call of a file dialog: set for the call, cleared again however it ends.
template <class T>
class CT2840CallTarget {
public:
    CT2840CallTarget(T*& slot, T* target) : m_rSlot(slot) { m_rSlot = target; }
    ~CT2840CallTarget() { m_rSlot = nullptr; }
    CT2840CallTarget(const CT2840CallTarget&) = delete;
    CT2840CallTarget& operator=(const CT2840CallTarget&) = delete;

private:
    T*& m_rSlot;
};

// What the program's file dialogs share: the failures the framework meets shown as the file
// errors, the extension test of the program's files, and the guarded load and save that show
// every failure once and never touch the target on a failed load.
class CT2840FileIO : public CEfFileIO {
public:
    // The text an extension test compares: after the last '.', or the whole name without one.
    static const char* ExtensionOf(const char* name);
    // True when ExtensionOf(name) begins with the first `count` characters of extension, ignoring
    // case; a shorter text does not match.
    static bool MatchExtension(const char* name, const char* extension, int count = 3);

    void OnFileError(int error) override;
    // The question of a file another program changed: Yes writes over it.
    bool OnConfirmSaveOverChangedFile() override;

    // Shows a file error of the given code as the program shows every caught error.
    static void ShowFileError(int code);

    // What a file operation tells and asks the user, shown by the program that has windows, which
    // installs them at its start. Without them nothing is told, and a changed file is not written
    // over.
    struct tagQuestions {
        // A save in place failed after it began to write over the file.
        void (*pfnTellWriteDamaged)() = nullptr;
        // Whether to write over a file another program changed; true for Yes.
        bool (*pfnConfirmSaveOverChangedFile)() = nullptr;
    };
    static void SetQuestions(const tagQuestions& questions);

protected:
    // The save dialog's title and the proposed name: the remembered one, else defaultName. With an
    // extension, the name written ends in it (appended to a typed name that does not).
    void ConfigureSave(CHfcFileDialog* dialog, const char* title, const char* defaultName,
                       const char* extension = nullptr);

    // Loads into a new object of the target's class with load, and only when that succeeded does
    // the target take the result through assign. Every failure is shown; false then, and the
    // target as it was.
    template <class T>
    static bool LoadInto(T* target, const std::function<bool(T*)>& load,
                         const std::function<bool(T*, T*)>& assign) {
        if (!target) return false;
        T* temporary = new (std::nothrow) T;
        if (!temporary) {
            ShowFileError(CT2840FileException::kRealloc);
            return false;
        }
        bool done = false;
        try {
            // A load that fails without saying why read less than it needed.
            if (!load(temporary)) throw CT2840FileException(CT2840FileException::kReadData);
            if (!assign(target, temporary)) throw CT2840FileException(CT2840FileException::kRealloc);
            done = true;
        } catch (CEfException& e) {
            e.DisplayErrorString();
        } catch (const std::bad_alloc&) {
            ShowFileError(CT2840FileException::kRealloc);
        }
        EfRelease(temporary);
        return done;
    }

    // Runs a save; a failure is shown (a save that stopped without saying why is a write error)
    // unless canceled answers true afterwards, which is the user's choice and shows nothing.
    static bool SaveGuarded(const std::function<bool()>& save, const std::function<bool()>& canceled);
};

// A file dialog working on one target object, set for the duration of each call. Loads go into a
// temporary of the target's class that the target takes only when it loaded completely.
template <class T>
class CT2840TargetFileIO : public CT2840FileIO {
public:
    using CEfFileIO::FileOpen;
    using CEfFileIO::FileSave;
    using CEfFileIO::FileSaveAs;
    using CEfFileIO::SpecifiedFileOpen;
    using CEfFileIO::SpecifiedFileSave;
    // Each remembers the file on success.
    int32_t FileOpen(T* target, CHfcWindow* parent) {
        CT2840CallTarget<T> call(m_pTarget, target);
        return Base()->FileOpen(parent, true);
    }
    int32_t FileSaveAs(T* target, CHfcWindow* parent) {
        CT2840CallTarget<T> call(m_pTarget, target);
        return Base()->FileSaveAs(parent, true);
    }
    int32_t SpecifiedFileOpen(T* target, const char* path) {
        CT2840CallTarget<T> call(m_pTarget, target);
        return Base()->SpecifiedFileOpen(path, true);
    }
    int32_t SpecifiedFileSave(T* target, const char* path) {
        CT2840CallTarget<T> call(m_pTarget, target);
        return Base()->SpecifiedFileSave(path, true);
    }

protected:
    // The base's operations, called through the table so that a subclass's own take part.
    CEfFileIO* Base() { return this; }
    T* GetTarget() const { return m_pTarget; }
    T*& TargetSlot() { return m_pTarget; }

    // A data file of the target's kind: a name of another kind (typed past the dialog's list)
    // shows the unsupported-file message; prepare, when given, finishes the loaded temporary.
    bool OpenDataFile(CHfcFile* file, bool kindMatches, const std::function<void(T*)>& prepare = nullptr) {
        if (!kindMatches) {
            ShowFileError(CT2840FileException::kUnsupportedFile);
            return false;
        }
        return LoadIntoTarget([&](T* loaded) {
            if (!loaded->LoadFromFile(file)) return false;
            if (prepare) prepare(loaded);
            return true;
        });
    }
    // LoadInto for the target of the call, which takes the result through TakeLoaded.
    bool LoadIntoTarget(const std::function<bool(T*)>& load) {
        return LoadInto<T>(m_pTarget, load,
                           [this](T* target, T* loaded) { return TakeLoaded(target, loaded); });
    }
    // Gives the target what was loaded; the loaded object is released afterwards.
    virtual bool TakeLoaded(T* target, T* loaded) { return target->Assign(loaded); }
    bool SaveDataFile(CHfcFile* file, const std::function<bool()>& canceled = nullptr) {
        if (!m_pTarget) return false;
        return SaveGuarded([&] { return m_pTarget->SaveToFile(file); }, canceled);
    }

private:
    T* m_pTarget = nullptr;
};
