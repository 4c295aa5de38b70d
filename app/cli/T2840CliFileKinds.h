#pragma once

#include <string>

class CT2840AllData;
class CT2840SampleData;

// The kinds of file the commands take, by extension.
enum class ET2840CliKind { kUnknown, kAllData, kSample, kMemories, kGlobal, kAudio };
ET2840CliKind T2840CliKindOf(const std::string& path);

enum class ET2840CliExportKind { kNone, kSample, kWave, kAiff };
ET2840CliExportKind T2840CliExportKindOf(const std::string& path);

// The editor's own operations on a file given by its path, each true when done; every failure was
// shown (to the run's error line) and left the target, or the file, as it was.
bool T2840CliOpenDocument(CT2840AllData* doc, const std::string& path);
bool T2840CliSaveDocument(CT2840AllData* doc, const std::string& path);
// The editor's Import of a file into a bank.
bool T2840CliImportSample(CT2840SampleData* sample, const std::string& path);
// The editor's Export of a bank as a file of that kind.
bool T2840CliExportSample(CT2840SampleData* sample, ET2840CliExportKind kind, const std::string& path);
