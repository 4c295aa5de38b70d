/*
 * Imports audio files into a sample bank, choosing the reader by the file name's extension. Kinds
 * read from an open file go through CEfFileIO, and OnFileOpen picks their reader; movie kinds go
 * to OpenMovie, which hands the path itself to the movie reader. Both routes load through
 * LoadIntoTarget, refuse files without audio, and record in m_bCut and m_dFileSeconds whether the
 * file was cut and how long it is.
 */
#include "app/audio/T2840ExternalSampleImporter.h"

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840QuickTimeFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/core/T2840HostState.h"
#include "platform/core/HfcFile.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/ui/HfcFileDialog.h"

bool CT2840ExternalSampleImporter::IsMovieFrameworkEntered() {
    // A program without a host (the command-line program) has the movie import whenever it has
    // its backend, as the application enters the framework at its start when it has.
    CT2840HostState* host = GetT2840HostState();
    return host ? host->IsMovieFrameworkEntered() : HfcGetMovieAudio() != nullptr;
}

int CT2840ExternalSampleImporter::CheckExtension(const char* name) {
    if (MatchExtension(name, "q7s")) return kKindSample;
    if (MatchExtension(name, "zqs")) return kKindEarlierSample;
    if (MatchExtension(name, "wav")) return kKindWave;
    if (MatchExtension(name, "aif") || MatchExtension(name, "aiff", 4)) return kKindAiff;
    // Without the movie framework these extensions fall through to the unknown kind, so the answer
    // for one name can differ between programs.
    if (IsMovieFrameworkEntered() && (MatchExtension(name, "mp3") || MatchExtension(name, "m4a")))
        return kKindMovie;
    return kKindUnknown;
}

int CT2840ExternalSampleImporter::CheckFileExtension(const char* path) {
    return CheckExtension(ExtractFileName(path).c_str());
}

bool CT2840ExternalSampleImporter::IsFileKind(int kind) {
    // The kinds that are read through an open CHfcFile; movie and unknown kinds give false and are
    // handled apart.
    return kind == kKindEarlierSample || kind == kKindWave || kind == kKindAiff || kind == kKindSample;
}

void CT2840ExternalSampleImporter::OnOpenDialogConfiguration(CHfcFileDialog* dialog) {
    dialog->SetTitle("Import");
}

void CT2840ExternalSampleImporter::NoteFileLength(const CT2840SampleData* loaded, double frames) {
    const int rate = loaded->GetSamplesPerSec();
    // Compares the file's own frame count with what the bank took. A file of 441000 frames at
    // 44100 Hz is 10 seconds long, and is cut if fewer were loaded. Without a valid rate the
    // length is -1.
    m_bCut = frames > loaded->GetLoadedSampleFrameLength();
    m_dFileSeconds = rate > 0 ? frames / rate : -1.0;
}

bool CT2840ExternalSampleImporter::RefuseEmpty(bool read, const CT2840SampleData* loaded) {
    // A failed read is passed on as false; the exception is for a file that was read properly but
    // holds no frames.
    if (read && loaded->GetLoadedSampleFrameLength() == 0)
        throw CT2840FileException(CT2840FileException::kNoAudio);
    return read;
}

bool CT2840ExternalSampleImporter::OnFileOpen(CHfcFile* file, const char* name) {
    // The kind comes from the name alone; a file whose content does not match it is left for the
    // chosen reader to refuse.
    const int kind = CheckExtension(name);
    return LoadIntoTarget([&](CT2840SampleData* loaded) {
        switch (kind) {
            case kKindWave: {
                CT2840WaveFileIO wave;
                const bool read = wave.LoadFromFile(loaded, file);
                // The length is noted before the check for empty audio, which may leave by
                // exception.
                NoteFileLength(loaded, wave.GetFramesInFile());
                return RefuseEmpty(read, loaded);
            }
            case kKindAiff: {
                CT2840AiffFileIO aiff;
                const bool read = aiff.LoadFromFile(loaded, file);
                NoteFileLength(loaded, aiff.GetFramesInFile());
                return RefuseEmpty(read, loaded);
            }
            case kKindEarlierSample:
            case kKindSample: {
                // The unit's own sample files hold at most a bank.
                const bool read = loaded->LoadFromFile(file);
                // The loaded length is compared with itself, so these kinds do not count as cut.
                NoteFileLength(loaded, loaded->GetLoadedSampleFrameLength());
                return read;
            }
            default:
                throw CT2840FileException(CT2840FileException::kUnsupportedFile);
        }
    });
}

int32_t CT2840ExternalSampleImporter::SpecifiedFileOpen(const char* path, bool remember) {
    if (!path) return kResultFailed;
    const int kind = CheckFileExtension(path);
    if (IsFileKind(kind)) return CEfFileIO::SpecifiedFileOpen(path, remember);
    // Without the movie framework its kinds are not importable: the callers test the kind first.
    if (!IsMovieFrameworkEntered()) return kResultFailed;
    return OpenMovie(path, kind);
}

void CT2840ExternalSampleImporter::OnActionOpenFile(CHfcFileDialog* dialog) {
    std::string path;
    // Without a dialog or a path from it there is nothing to open, and the result is left
    // untouched.
    if (!dialog || dialog->MacGetItemFSRef(0, &path) != 0) return;
    const int kind = CheckFileExtension(path.c_str());
    if (IsFileKind(kind)) {
        // The base class handles these files and their result itself, so SetResult below is for
        // the other kinds.
        CEfFileIO::OnActionOpenFile(dialog);
        return;
    }
    // A name typed past the list may be of no importable kind at all.
    SetResult(OpenMovie(path, kind));
}

int32_t CT2840ExternalSampleImporter::OpenMovie(const std::string& path, int kind) {
    // Only files the movie framework is for go to it: anything else would be decoded as whatever
    // its content claims to be.
    if (kind != kKindMovie) {
        ShowFileError(CT2840FileException::kUnsupportedFile);
        return kResultFailed;
    }
    {
        // Opening the file here just tests that it can be opened, so that a failure is reported as
        // an open error and not as a decoding one. The object is gone before the movie reader is
        // given the path.
        CHfcFile file;
        if (!file.MacOpen(path.c_str(), OnNeedFileOpenMode() | 1)) {
            OnFileError(kFileErrorOpen);
            return kResultFailed;
        }
    }
    const bool loaded = LoadIntoTarget([&](CT2840SampleData* sample) {
        CT2840QuickTimeFileIO movie;
        const bool read = movie.LoadFromFile(sample, path.c_str());
        // Taken from the reader before RefuseEmpty, since the reader goes away with this lambda.
        m_bCut = movie.WasCut();
        m_dFileSeconds = movie.GetFileSeconds();
        return RefuseEmpty(read, sample);
    });
    if (!loaded) return kResultFailed;
    // A path is remembered after a successful load, so a refused file does not get there.
    if (GetRemember()) Remember(path, ExtractFileName(path.c_str()));
    return kResultDone;
}
