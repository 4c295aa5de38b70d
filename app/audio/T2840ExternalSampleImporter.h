#pragma once

#include <cstdint>
#include <string>

#include "app/data/T2840FileIO.h"
#include "app/data/T2840SampleData.h"

// Fills a bank from a file chosen by its kind: the program's own and the earlier model's sample
// files, WAVE, AIFF and, while the movie framework is entered, MP3 and M4A. Made for one call.
// Every failure is shown and leaves the bank as it was.
class CT2840ExternalSampleImporter : public CT2840TargetFileIO<CT2840SampleData> {
public:
    enum {
        kKindUnknown = -1,
        kKindEarlierSample = 0,
        kKindWave = 1,
        kKindAiff = 2,
        kKindMovie = 3,
        kKindSample = 4
    };

    CT2840ExternalSampleImporter() = default;
    ~CT2840ExternalSampleImporter() override = default;

    using CT2840TargetFileIO::SpecifiedFileOpen;
    // The import dialog; 0, 1 or 2.
    int32_t Import(CT2840SampleData* target, CHfcWindow* parent) { return FileOpen(target, parent); }

    // The kind of a file by its name: after the last '.' (the whole name without one), compared
    // over three characters ("aiff" over four), ignoring case; MP3 and M4A only while the movie
    // framework is entered (the host's; without a host, while a movie backend is installed).
    static int CheckExtension(const char* name);
    static int CheckFileExtension(const char* path);
    static bool IsMovieFrameworkEntered();

    void OnOpenDialogConfiguration(CHfcFileDialog* dialog) override;
    bool OnFileFiltering(CHfcFile*, const char* name) override {
        return CheckExtension(name) != kKindUnknown;
    }
    bool OnFileOpen(CHfcFile* file, const char* name) override;
    // Kinds 0, 1, 2 and 4 are read from the opened file; the others go the movie framework's way.
    int32_t SpecifiedFileOpen(const char* path, bool remember) override;
    void OnActionOpenFile(CHfcFileDialog* dialog) override;

    // Of the last import that went right: whether the file's audio was longer than a bank holds,
    // so that only its start was taken, and the file's own length in seconds (negative when the
    // file does not tell it).
    bool WasCut() const { return m_bCut; }
    double GetFileSeconds() const { return m_dFileSeconds; }

protected:
    // The bank takes the loaded buffer itself: nothing to allocate, so nothing left half-done.
    bool TakeLoaded(CT2840SampleData* target, CT2840SampleData* loaded) override {
        target->TakeOver(loaded);
        return true;
    }

private:
    static bool IsFileKind(int kind);
    // An audio file read whole that held no frames is refused: taken, it would empty the bank and
    // say the import went right. The unit's own sample files keep an empty bank as they hold it.
    static bool RefuseEmpty(bool read, const CT2840SampleData* loaded);
    // The movie framework's import of the file at path; a name of no importable kind shows the
    // unsupported-file message.
    int32_t OpenMovie(const std::string& path, int kind);
    // Notes what a reader took of a file of frames at rate, the loaded sample's.
    void NoteFileLength(const CT2840SampleData* loaded, double frames);

    bool m_bCut = false;
    double m_dFileSeconds = -1.0;
};
