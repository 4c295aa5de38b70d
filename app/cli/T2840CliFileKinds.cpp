/*
 * Tells from a file's name which kind it is, hands it to the reader or writer of that kind, and
 * words the notes on what an import left out or why a file was not written. Readers and writers
 * answer with a result code, which is reduced here to done or not done. Standard input has no name
 * to go by, so its bytes are copied into memory, their beginning is matched against known formats,
 * and a temporary link with the fitting extension leads to them. That copy is made once and serves
 * until the program ends.
 */
#include "app/cli/T2840CliFileKinds.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/cli/T2840CliRun.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840SampleData.h"

ET2840CliKind T2840CliKindOf(const std::string& path) {
    // The unit's own extensions are settled before the importer is asked, so one that the importer
    // also knows is not taken for plain audio.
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

std::string T2840CliKindsText() {
    std::string audio = ".wav, .aif, .aiff";
    // MP3 and M4A only where the build imports them.
    if (CT2840ExternalSampleImporter::CheckExtension("x.mp3") != CT2840ExternalSampleImporter::kKindUnknown)
        audio += ", .mp3, .m4a";
    return "not a file of the unit's kinds (.q7a, .q7s, .q7p, .q7g, .zqa, .zqs, .zqg) nor audio (" + audio +
           ")";
}

// Fewer kinds can be written than read: a .zqs counts as a sample above but gives kNone here.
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

bool T2840CliImportSample(CT2840SampleData* sample, const std::string& path, tagT2840CliImported* imported) {
    CT2840ExternalSampleImporter importer;
    if (importer.SpecifiedFileOpen(sample, path.c_str()) != CEfFileIO::kResultDone) return false;
    // Filled only after a successful read, so a failure leaves the caller's values alone. The two
    // texts below take a negative length as one that is not known.
    if (imported) *imported = {importer.WasCut(), importer.GetFileSeconds()};
    return true;
}

// The sample must be the one just imported, since the kept length comes from its frames and rate.
// A rate of zero gives 0.00 s instead of a division by zero.
std::string T2840CliCutText(const CT2840SampleData* sample, const tagT2840CliImported& imported) {
    const int rate = sample->GetSamplesPerSec();
    // Hundredths cut off, never rounded up: 13.9946 s is 13.99 s, which the bank does hold.
    const double kept =
        rate > 0 ? std::floor(sample->GetLoadedSampleFrameLength() * 100.0 / rate) / 100.0 : 0.0;
    char text[128];
    if (imported.fileSeconds < 0) {
        std::snprintf(text, sizeof text, "longer than a bank holds: the first %.2f s kept", kept);
        return text;
    }
    // The file's length as a clock shows it: minutes and seconds, hours before them from one on.
    const long long whole = static_cast<long long>(imported.fileSeconds);
    // The fraction of a second is dropped: 125.8 s reads 2:05, and 3725 s reads 1:02:05.
    const long long hours = whole / 3600, minutes = whole / 60 % 60, seconds = whole % 60;
    char length[48];
    if (hours > 0)
        std::snprintf(length, sizeof length, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else
        std::snprintf(length, sizeof length, "%lld:%02lld", minutes, seconds);
    std::snprintf(text, sizeof text, "longer than a bank holds: the first %.2f s of %s kept", kept, length);
    return text;
}

// Empty when there is nothing to tell: the sample is not of type 1, its rate is unusable, or the
// whole file was kept.
std::string T2840CliLoopKeptText(const CT2840SampleData* sample, const tagT2840CliImported& imported) {
    const int rate = sample->GetSamplesPerSec();
    if (sample->GetSampleType() != 1 || rate <= 0) return "";
    // The test below allows half a hundredth: 4.000 s kept of a 4.004 s file counts as whole,
    // while 4.000 s of 4.010 s is reported. A cut import is reported whatever the lengths.
    const double keeps = double(sample->GetLoadedSampleFrameLength()) / rate;
    // Whole to the hundredth it is said in: a file at another rate comes back a frame or so apart.
    if (!imported.cut && (imported.fileSeconds < 0 || keeps + 0.005 >= imported.fileSeconds)) return "";
    // Stays empty when the file's length is not known, and the sentence then ends after the kept
    // time.
    char of[48] = "";
    if (imported.fileSeconds >= 0) std::snprintf(of, sizeof of, " of %.2f s", imported.fileSeconds);
    char text[160];
    std::snprintf(text, sizeof text, "a loop of %d beats at %.1f BPM: plays %.2f s, keeps %.2f s%s",
                  int(sample->GetBeatDirect()), sample->GetOriginalTempo(),
                  double(sample->GetPlayLength()) / rate, keeps, of);
    return text;
}

bool T2840CliCheckSave(const std::string& path) {
    CT2840AllDataIO io;
    return io.CheckSave(path.c_str());
}

// Explains a write that has already failed; it does not test whether one would work. An empty
// answer means that no special reason was found, and the caller has to word the failure itself.
std::string T2840CliWhyNotWritten(const std::string& path) {
    struct stat link, st;
    // lstat looks at the link and stat at its target, so success of the first and ENOENT from the
    // second mean a dangling link. This has to come before the plain stat below, which also fails
    // for such a link and would answer with nothing.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && stat(path.c_str(), &st) != 0 &&
        errno == ENOENT && link.st_uid != geteuid())
        return "a link of another user's to a file that is not there: not followed";
    if (stat(path.c_str(), &st) != 0) return "";
    // Write permission is checked to rule it out as the cause before the missing reader is named.
    if (S_ISFIFO(st.st_mode) && access(path.c_str(), W_OK) == 0) return "no program reads it";
    if (S_ISBLK(st.st_mode)) return "a block device: never written";
    if (S_ISDIR(st.st_mode)) return "a folder";
    return "";
}

// The writers open files by path, so standard output is given to them as a device path.
std::string T2840CliOutputPath(const std::string& path) {
    return path == "-" ? "/dev/stdout" : path;
}

namespace {

// The kind of a file by its first bytes, as the extension of its files; empty when none of ours.
std::string ExtensionOfContent(const unsigned char* head, size_t size) {
    // Compares only when the whole text fits in the bytes there are, so short input is no match
    // and is not read past its end.
    auto is = [&](size_t at, const char* text) {
        const size_t length = std::strlen(text);
        return size >= at + length && std::memcmp(head + at, text, length) == 0;
    };
    if (is(0, "RIFF") && is(8, "WAVE")) return "wav";
    if (is(0, "FORM") && (is(8, "AIFF") || is(8, "AIFC"))) return "aif";
    // The size check covers the three count bytes at 4 to 6; a shorter head matches nothing.
    if ((is(0, "ZQ7F") || is(0, "ZQ7+")) && size >= 7) {
        // The counts of global data, program memory and sample chunks the header gives.
        const int global = head[4], programs = head[5], samples = head[6];
        // Counts of 0, 0 and 1 are a single bank, and 0, 8 and 0 are memories alone. Mixed counts,
        // or two banks without anything else, fall through to all data.
        if (samples == 1 && !global && !programs) return "q7s";
        if (programs && !global && !samples) return "q7p";
        if (global && !programs && !samples) return "q7g";
        return "q7a";
    }
    // An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are set: FF
    // FB passes because FB & E0 is E0.
    if (is(0, "ID3") || (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) return "mp3";
    // In this format a four-byte box size comes before the type, hence offset 4.
    if (is(4, "ftyp")) return "m4a";
    return "";
}

// The standard input in memory, and the name it is read by, gone with the program.
struct tagStandardInput {
    int content = -1;
    std::string folder;
    std::string path;
    // The link goes before the folder, because rmdir removes only an empty one. Each step checks
    // its own field, so a setup that stopped halfway is cleared as far as it got.
    ~tagStandardInput() {
        if (!path.empty()) unlink(path.c_str());
        if (!folder.empty()) rmdir(folder.c_str());
        if (content >= 0) close(content);
    }
};

}  // namespace

// A path other than "-" comes back unchanged. For "-" an empty answer means that the input could
// not be read or given a name.
std::string T2840CliInputPath(const std::string& path) {
    if (path != "-") return path;
    static tagStandardInput s_mInput;
    // The stream can be read only once, so later calls get the first one's path. After an attempt
    // that failed midway the path is still empty, and that is answered again without reading on.
    if (!s_mInput.path.empty() || s_mInput.content >= 0) return s_mInput.path;
    // The descriptor is closed on exec, so programs started from here do not inherit it.
    s_mInput.content = memfd_create("zq7-standard-input", MFD_CLOEXEC);
    if (s_mInput.content < 0) return "";
    char buffer[1 << 16];
    // Sixteen bytes are enough, as the furthest test ends at byte 12.
    unsigned char head[16] = {};
    size_t headSize = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "";
        if (n == 0) break;
        // A pipe may deliver its first bytes in small pieces, so the head is gathered over several
        // reads: 10 bytes from one and the missing 6 from the next.
        if (headSize < sizeof head) {
            const size_t take = std::min(sizeof head - headSize, size_t(n));
            std::memcpy(head + headSize, buffer, take);
            headSize += take;
        }
        // write may take less than it was offered, so the rest is offered again until the whole
        // block is stored.
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = write(s_mInput.content, buffer + put, size_t(n - put));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return "";
            put += w;
        }
    }
    // The readers know a file's kind by its name: a link of that name to the content in memory.
    const char* temp = std::getenv("TMPDIR");
    // TMPDIR counts only as an absolute path. mkdtemp then replaces the X's in this very string,
    // which holds the real folder name afterwards.
    std::string folder = std::string(temp && *temp == '/' ? temp : "/tmp") + "/zq7-cli-XXXXXX";
    if (!mkdtemp(folder.data())) return "";
    // Noted before the link is tried, so the folder is removed at exit even if that fails.
    s_mInput.folder = folder;
    const std::string extension = ExtensionOfContent(head, headSize);
    const std::string link = folder + "/standard-input" + (extension.empty() ? "" : "." + extension);
    // The link leads through this process's own descriptor, so it works only here and only while
    // content stays open. Opening it starts at the first byte, although the writes above left the
    // descriptor at the end.
    if (symlink(("/proc/self/fd/" + std::to_string(s_mInput.content)).c_str(), link.c_str()) != 0) return "";
    // Set last, since a path that is not empty tells later calls that all went well.
    s_mInput.path = link;
    return link;
}

// The kind alone picks the exporter, and the path's extension is not looked at here. kNone writes
// nothing and gives false.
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
