#include "app/cli/T2840CliFileKinds.h"

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/cli/T2840CliRun.h"
#include "app/data/T2840AllDataIO.h"

ET2840CliKind T2840CliKindOf(const std::string& path) {
    const std::string ext = T2840CliExtension(path);
    if (ext == "q7a" || ext == "zqa") return ET2840CliKind::kAllData;
    if (ext == "q7s" || ext == "zqs") return ET2840CliKind::kSample;
    if (ext == "q7p") return ET2840CliKind::kMemories;
    if (ext == "q7g" || ext == "zqg") return ET2840CliKind::kGlobal;
    if (CT2840ExternalSampleImporter::CheckExtension(path.c_str()) !=
        CT2840ExternalSampleImporter::kKindUnknown)
        return ET2840CliKind::kAudio;
    return ET2840CliKind::kUnknown;
}

ET2840CliExportKind T2840CliExportKindOf(const std::string& path) {
    const std::string ext = T2840CliExtension(path);
    if (ext == "q7s") return ET2840CliExportKind::kSample;
    if (ext == "wav") return ET2840CliExportKind::kWave;
    if (ext == "aif" || ext == "aiff") return ET2840CliExportKind::kAiff;
    return ET2840CliExportKind::kNone;
}

bool T2840CliOpenDocument(CT2840AllData* doc, const std::string& path) {
    CT2840AllDataIO io;
    return io.SpecifiedFileOpen(doc, path.c_str()) == CEfFileIO::kResultDone;
}

bool T2840CliSaveDocument(CT2840AllData* doc, const std::string& path) {
    CT2840AllDataIO io;
    return io.SpecifiedFileSave(doc, path.c_str()) == CEfFileIO::kResultDone;
}

bool T2840CliImportSample(CT2840SampleData* sample, const std::string& path) {
    CT2840ExternalSampleImporter importer;
    return importer.SpecifiedFileOpen(sample, path.c_str()) == CEfFileIO::kResultDone;
}

bool T2840CliExportSample(CT2840SampleData* sample, ET2840CliExportKind kind, const std::string& path) {
    switch (kind) {
        case ET2840CliExportKind::kSample: {
            CT2840ZQ7SampleExporter exporter;
            return exporter.SpecifiedFileSave(sample, path.c_str()) == CEfFileIO::kResultDone;
        }
        case ET2840CliExportKind::kWave: {
            CT2840WaveExporter exporter;
            return exporter.SpecifiedFileSave(sample, path.c_str()) == CEfFileIO::kResultDone;
        }
        case ET2840CliExportKind::kAiff: {
            CT2840AiffExporter exporter;
            return exporter.SpecifiedFileSave(sample, path.c_str()) == CEfFileIO::kResultDone;
        }
        default:
            return false;
    }
}
