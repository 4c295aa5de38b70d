#pragma once

#include <string>

class CT2840AllData;
class CT2840SampleData;

// The kinds of file the commands take, by extension.
enum class ET2840CliKind { kUnknown, kAllData, kSample, kMemories, kGlobal, kAudio };
ET2840CliKind T2840CliKindOf(const std::string& path);
// What a file of none of those kinds is told: the kinds by their extensions.
std::string T2840CliKindsText();

enum class ET2840CliExportKind { kNone, kSample, kWave, kAiff };
ET2840CliExportKind T2840CliExportKindOf(const std::string& path);

// The editor's own operations on a file given by its path, each true when done; every failure was
// shown (to the run's error line) and left the target, or the file, as it was.
bool T2840CliOpenDocument(CT2840AllData* doc, const std::string& path);
bool T2840CliSaveDocument(CT2840AllData* doc, const std::string& path);
// What an import took of its file: only the start of a longer one (a bank holds 13.99 s), and the
// file's own length in seconds (negative when the file does not tell it).
struct tagT2840CliImported {
    bool cut = false;
    double fileSeconds = -1.0;
};
// The editor's Import of a file into a bank; imported, when given, learns what it took.
bool T2840CliImportSample(CT2840SampleData* sample, const std::string& path,
                          tagT2840CliImported* imported = nullptr);
// What is said of a cut import into sample: "longer than a bank holds: the first 13.99 s of
// 1:33:12 kept", with the figures of the sample and the file.
std::string T2840CliCutText(const CT2840SampleData* sample, const tagT2840CliImported& imported);
// What is said of a loop that keeps less than its file, read back from the document it went into:
// "a loop of 16 beats at 174.5 BPM: plays 5.50 s, keeps 5.85 s of 11.00 s"; empty for a one-shot
// and for a loop that keeps the whole file.
std::string T2840CliLoopKeptText(const CT2840SampleData* sample, const tagT2840CliImported& imported);
// Whether a file can be saved at path, as the save there would find (the folder, its permissions,
// a folder in the file's place); false with the save's failure shown.
bool T2840CliCheckSave(const std::string& path);
// Why a save into path failed where the target itself is the reason (a pipe no program reads, a
// block device, a folder, another user's link to nothing); empty for any other failure.
std::string T2840CliWhyNotWritten(const std::string& path);
// The name a command writes to for "-": the standard output's descriptor; any other path as it is.
std::string T2840CliOutputPath(const std::string& path);
// The file a command reads for path: for "-" the standard input, read whole into memory once (the
// readers seek), as a file whose name ends in the extension of the kind its content tells; any
// other path as it is. Empty when the standard input could not be read.
std::string T2840CliInputPath(const std::string& path);
// The editor's Export of a bank as a file of that kind.
bool T2840CliExportSample(CT2840SampleData* sample, ET2840CliExportKind kind, const std::string& path);
