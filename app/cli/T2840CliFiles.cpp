// The file commands: info, export, import and convert, each through the editor's own file
// operations (the data files' open and save, the Import, the three exports).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliData.h"
#include "app/cli/T2840CliFileKinds.h"
#include "app/cli/T2840CliRun.h"
#include "app/core/T2840StringTable.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "framework/core/EfText.h"
#include "framework/data/EfFileIO.h"
#include "platform/core/HfcWriteLock.h"

namespace {

// Both texts are fallbacks: CT2840CliRun::Fail says the editor's first noted message when there is
// one, and these when nothing was noted.
constexpr const char* kOpenFailed = "the file could not be read";
constexpr const char* kSaveFailed = "the file could not be written";

// The failure of a save into path: the target's own reason where it is one.
int FailWrite(CT2840CliRun& run, const std::string& path) {
    // The reason is looked up for the name really written to, so that "-" is asked about as the
    // standard output's descriptor and not as a file called "-".
    const std::string why = T2840CliWhyNotWritten(T2840CliOutputPath(path));
    if (why.empty()) return run.Fail(path == "-" ? "standard output" : path, kSaveFailed);
    // Fail prefers a noted message to its fallback, so the editor's words are dropped first;
    // otherwise the target's own reason would not be said.
    run.ForgetMessages();
    return run.Fail(path, why.c_str());
}

// The kind of file to write: what --kind names (for "-" it must), else path's extension; a usage
// problem (empty when none) in problem.
std::string KindToWrite(const tagT2840CliOptions& o, const std::string& path, std::string* problem) {
    problem->clear();
    if (o.kind.empty()) {
        if (path == "-") *problem = "- writes to the standard output: --kind is needed";
        return T2840CliExtension(path);
    }
    std::string kind = o.kind;
    // Lower case, as T2840CliExtension gives it, so that --kind WAV and OUT.WAV both end up as
    // "wav". The cast to unsigned char keeps std::tolower defined for bytes above 0x7f.
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kind;
}

int32_t Parameter(CT2840GlobalData* data, const tagEfControlInformation& control) {
    return data->GetParameter(EfMakeId(control.m_iParameterNumber, control.m_iSubIndex));
}

// The entry of one of the string table's lists, or the number without it.
std::string ListEntry(const char* list, int index) {
    CT2840StringTable* strings = GetT2840StringTable();
    // A missing table and a missing entry both end in the number, so index 3 without a text is
    // shown as "3".
    const char* text = strings ? strings->GetString(list, index) : nullptr;
    return text ? text : std::to_string(index);
}

// What info prints: text lines, or the fields of one JSON object.
class CInfoWriter {
public:
    CInfoWriter(FILE* out, bool json) : m_pOut(out), m_bJson(json) {}

    // Starts one file's entry; Cut, Bank, Memory and Global add to it and End closes it. Text goes
    // out line by line as it is known, but JSON is only gathered, with its closing brace left to
    // End, so that nothing of an object is printed before it is complete.
    void Begin(const std::string& path, const char* kind) {
        if (m_bJson) {
            m_sObject = "{\"file\":" + T2840CliJsonString(path);
            // A name that is not UTF-8 is given whole as well, so that a script can find the file.
            if (!EfIsValidUtf8(path)) {
                std::string hex;
                // Two hex digits and the terminating zero; the bytes are taken as unsigned, so
                // 0xe9 becomes "e9" and is not sign-extended.
                char digits[4];
                for (unsigned char c : path) {
                    std::snprintf(digits, sizeof digits, "%02x", c);
                    hex += digits;
                }
                m_sObject += ",\"path_bytes\":\"" + hex + "\"";
            }
            m_sObject += ",\"kind\":" + T2840CliJsonString(kind);
        } else {
            std::fprintf(m_pOut, "%s: %s\n", EfPrintableText(path).c_str(), kind);
        }
    }
    // A file of audio that was cut to a bank's length, as cut says.
    void Cut(const std::string& cut) {
        if (m_bJson) {
            m_sObject += ",\"cut\":true";
        } else {
            std::fprintf(m_pOut, "  %s\n", cut.c_str());
        }
    }
    // The bank's length is what it plays and an export writes, its play length; the frames it
    // holds (a loop may hold more or less) are given beside it where they differ.
    void Bank(int bank, CT2840SampleData* sample) {
        const int frames = sample->GetPlayLength();
        const int stored = sample->GetLoadedSampleFrameLength();
        const int rate = sample->GetSamplesPerSec();
        // A rate of zero gives 0.0 seconds in place of a division by zero; 44100 frames at 44100
        // Hz give 1.0.
        auto secondsOf = [rate](int n) { return rate > 0 ? double(n) / rate : 0.0; };
        const bool loop = sample->GetSampleType() == 1;
        // The sample keeps an index into the list of beat counts, so it is turned into the count
        // before it is shown.
        const int beats = CT2840SampleData::BeatIndexToBeats(sample->GetBeat());
        const double tempo = sample->GetOriginalTempo();
        std::string slices;
        for (int s = 0; s < CT2840SampleData::kNumSlices; ++s) {
            // The separator goes before each slice but the first: triggers on, off, on give 1,0,1
            // as JSON array items and 1 0 1 as text.
            if (s) slices += m_bJson ? ',' : ' ';
            slices += sample->GetSliceTrigger(s) ? '1' : '0';
        }
        // Stays empty when the stored and the played lengths agree, and the %s it fills then adds
        // nothing to the line.
        char beside[96] = "";
        // With a negative number there is no bank letter to show, and a dash stands in its place.
        const char letter = bank >= 0 ? T2840CliBankLetter(bank) : '-';
        if (m_bJson) {
            if (stored != frames)
                std::snprintf(beside, sizeof beside, ",\"stored_frames\":%d,\"stored_seconds\":%.3f", stored,
                              secondsOf(stored));
            char text[320];
            std::snprintf(text, sizeof text,
                          "{\"bank\":\"%c\",\"frames\":%d,\"seconds\":%.3f%s,\"rate\":%d,\"tempo\":%.1f,"
                          "\"beats\":%d,\"play\":\"%s\",\"slices\":[%s]}",
                          letter, frames, secondsOf(frames), beside, rate, tempo, beats,
                          loop ? "loop" : "one shot", slices.c_str());
            m_aBanks.push_back(text);
        } else {
            if (stored != frames)
                std::snprintf(beside, sizeof beside, " (stored: %d frames, %.3f s)", stored,
                              secondsOf(stored));
            std::fprintf(m_pOut,
                         "  bank %c: %d frames, %.3f s%s, %d Hz, tempo %.1f, %d beats, %s, slices %s\n",
                         letter, frames, secondsOf(frames), beside, rate, tempo, beats,
                         loop ? "loop" : "one shot", slices.c_str());
        }
    }
    // memory counts from 0 and is shown from 1, so index 0 is printed as memory 1. JSON also gives
    // the program number as the data holds it, while the text form shows the name alone.
    void Memory(int memory, CT2840ProgramMemoryData* data) {
        const int program = data->GetProgramNumber();
        CT2840StringTable* strings = GetT2840StringTable();
        const char* name = strings ? strings->GetString("ProgramName", program) : nullptr;
        const std::string shown = name ? name : "program " + std::to_string(program);
        if (m_bJson) {
            m_aMemories.push_back("{\"memory\":" + std::to_string(memory + 1) + ",\"program\":" +
                                  std::to_string(program) + ",\"name\":" + T2840CliJsonString(shown) + "}");
        } else {
            std::fprintf(m_pOut, "  memory %d: %s\n", memory + 1, EfPrintableText(shown).c_str());
        }
    }
    // The global data as the Global page shows it: each setting by its caption there, with the
    // value of every control the page binds to that setting (a switch, a number, a list's entry).
    void Global(CT2840GlobalData* data) {
        char text[16] = "";
        data->GetDisplayText(text, sizeof text);
        std::vector<std::pair<std::string, std::string>> settings;
        // The text goes first, whatever its caption's place on the page; the vector keeps this
        // order in both output forms.
        settings.emplace_back(g_amSettingsCaptions[1].pszText, text);
        for (int c = 0; c < kT2840SettingsCaptionCount; ++c) {
            const int parameter = g_amSettingsCaptionInfo[c].m_iParameterNumber;
            // A caption for the text's parameter is passed over, since the text is in the list
            // already.
            if (parameter == g_amSettingsTextInfo[0].m_iParameterNumber) continue;
            std::string value;
            // Joins the values of several controls under one caption: a switch that is on and a
            // number 5 give "on, 5".
            auto add = [&](const std::string& part) {
                if (!value.empty()) value += ", ";
                value += part;
            };
            // Controls are matched to a caption by parameter number alone, while Parameter reads
            // each by its sub-index too. The three passes fix the order within a setting:
            // switches, then numbers, then list entries.
            for (int i = 0; i < kT2840SettingsSwitchCount; ++i)
                if (g_amSettingsSwitchInfo[i].m_iParameterNumber == parameter)
                    add(Parameter(data, g_amSettingsSwitchInfo[i]) ? "on" : "off");
            // The display offset turns the stored value into the shown one: a stored 0 with an
            // offset of 1 is printed as 1.
            for (int i = 0; i < kT2840SettingsValueCount; ++i)
                if (g_amSettingsValueInfo[i].m_iParameterNumber == parameter)
                    add(std::to_string(Parameter(data, g_amSettingsValueInfo[i]) +
                                       g_amSettingsValues[i].iDisplayOffset));
            for (int i = 0; i < kT2840SettingsPopupCount; ++i)
                if (g_amSettingsPopupInfo[i].m_iParameterNumber == parameter)
                    add(ListEntry(g_amSettingsPopups[i].szListKey,
                                  Parameter(data, g_amSettingsPopupInfo[i])));
            settings.emplace_back(g_amSettingsCaptions[c].pszText, value);
        }
        for (int i = 0; i < kT2840SettingsCheckBoxCount; ++i)
            settings.emplace_back(std::string("MIDI filter ") + g_amSettingsCheckBoxes[i].szCaption,
                                  Parameter(data, g_amSettingsCheckBoxInfo[i]) ? "on" : "off");
        if (m_bJson) {
            m_sGlobal = "{";
            for (size_t i = 0; i < settings.size(); ++i)
                m_sGlobal += std::string(i ? "," : "") + T2840CliJsonString(settings[i].first) + ":" +
                             T2840CliJsonString(settings[i].second);
            m_sGlobal += "}";
        } else {
            std::fputs("  global:\n", m_pOut);
            // The pad's text is the file's own, whatever bytes it holds.
            for (const auto& [name, value] : settings)
                std::fprintf(m_pOut, "    %s: %s\n", name.c_str(), EfPrintableText(value).c_str());
        }
    }
    // Prints the gathered object as one line and readies the writer for the next file. In text
    // form everything is already printed.
    void End() {
        if (!m_bJson) return;
        auto list = [](const std::vector<std::string>& items) {
            std::string s = "[";
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) s += ',';
                s += items[i];
            }
            return s + "]";
        };
        // Parts the file does not hold are left out, so a file of global data alone has no "banks"
        // key.
        if (!m_aBanks.empty()) m_sObject += ",\"banks\":" + list(m_aBanks);
        if (!m_aMemories.empty()) m_sObject += ",\"memories\":" + list(m_aMemories);
        if (!m_sGlobal.empty()) m_sObject += ",\"global\":" + m_sGlobal;
        std::fprintf(m_pOut, "%s}\n", m_sObject.c_str());
        // The same writer serves the next file, whose object would otherwise repeat these parts.
        // m_sObject needs no clearing, as Begin assigns it anew.
        m_aBanks.clear();
        m_aMemories.clear();
        m_sGlobal.clear();
    }

private:
    FILE* m_pOut;
    bool m_bJson;
    std::string m_sObject;
    std::vector<std::string> m_aBanks;
    std::vector<std::string> m_aMemories;
    std::string m_sGlobal;
};

// What info calls each kind, and which of the four a file of it holds.
struct tagInfoKind {
    ET2840CliKind kind;
    const char* name;
    ET2840CliWhat what;
};
// A kind without a row here, kUnknown among them, is refused by InfoOfFile with the list of kinds.
constexpr tagInfoKind kInfoKinds[] = {
    {ET2840CliKind::kAllData, "all data", ET2840CliWhat::kAllData},
    {ET2840CliKind::kSample, "sample", ET2840CliWhat::kBank},
    {ET2840CliKind::kAudio, "audio", ET2840CliWhat::kBank},
    {ET2840CliKind::kMemories, "program memories", ET2840CliWhat::kMemories},
    {ET2840CliKind::kGlobal, "global data", ET2840CliWhat::kGlobal},
};

// Returns 0 when the file was listed, 1 when it failed, and the stop's status when the run was
// asked to stop, as Fail and FailToRead give it.
int InfoOfFile(CT2840CliRun& run, CInfoWriter& writer, const std::string& path) {
    const std::string source = T2840CliInputPath(path);
    if (source.empty()) return run.Fail("standard input", kOpenFailed);
    // The kind is taken from source and not from path: for "-" only the name made for the standard
    // input has an extension.
    const ET2840CliKind kind = T2840CliKindOf(source);
    const tagInfoKind* info = nullptr;
    for (const tagInfoKind& k : kInfoKinds)
        if (k.kind == kind) info = &k;
    if (!info) return run.Fail(path, T2840CliKindsText().c_str());
    CT2840CliData data(info->what);
    tagT2840CliImported imported;
    // Opened before the first output, so a file that can't be read leaves no heading and no
    // half-built object behind.
    if (!data.Open(source, &imported)) return run.FailToRead(path, kOpenFailed);
    writer.Begin(path, info->name);
    if (imported.cut) writer.Cut(T2840CliCutText(data.Sample(), imported));
    for (int b = 0; b < data.NumBanks(); ++b) writer.Bank(data.BankNumber(b), data.Bank(b));
    for (int m = 0; m < data.NumMemories(); ++m) writer.Memory(m, data.Memory(m));
    if (CT2840GlobalData* global = data.Global()) writer.Global(global);
    writer.End();
    // Messages noted during a successful read are dropped; kept, they would be taken as the cause
    // when a later file fails.
    run.ForgetMessages();
    return 0;
}

}  // namespace

int T2840CliInfo(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "[--json] FILE...";
    CT2840CliRun run("info", out, err);
    // Start has already printed what is wrong with the arguments, so Usage gets no problem text
    // and adds the synopsis.
    if (!run.Start(args, {"--json"})) return run.Usage(kSynopsis, "");
    if (run.Options().help)
        return run.Help(
            kSynopsis,
            "What each file holds: per bank its length, rate, tempo, beats, play mode and slices;\n"
            "per program memory its program; the global data's settings.\n"
            "  --json  one JSON object per file, one a line\n");
    if (run.Options().positional.empty()) return run.Usage(kSynopsis, "no file given");
    // The programs' names, as the Program Memory page shows them.
    const bool strings = CT2840StringTable::CreateInstance() != nullptr;
    CInfoWriter writer(out, run.Options().json);
    int status = 0;
    for (const std::string& path : run.Options().positional) {
        if (CT2840CliRun::StopAsked()) {
            status = run.Stopped();
            break;
        }
        const int one = InfoOfFile(run, writer, path);
        // A status of 1 concerns this file alone and the next ones are still listed; a higher one
        // can only come from a stop and ends the loop.
        if (one > 1) {
            status = one;
            break;
        }
        // An earlier failure is not cleared by a later success, so the command returns 1 if one of
        // several files failed.
        if (one) status = one;
    }
    if (strings) CT2840StringTable::DestroyInstance();
    return status;
}

int T2840CliExport(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "DOC.q7a --bank A|B|C|D OUT.q7s|OUT.wav|OUT.aif|- [--kind q7s|wav|aif]";
    CT2840CliRun run("export", out, err);
    if (!run.Start(args, {"--bank", "--kind"})) return run.Usage(kSynopsis, "");
    if (run.Options().help)
        return run.Help(kSynopsis,
                        "A bank of a document as a sample file, WAVE or AIFF, by OUT's extension.\n"
                        "  --kind KIND  q7s, wav or aif, whatever OUT's name (- is the standard output)\n");
    const tagT2840CliOptions& o = run.Options();
    if (o.positional.size() != 2) return run.Usage(kSynopsis, "a document and one file to write are needed");
    // --bank A is index 0, so only a negative value means that the option is absent.
    if (o.bank < 0) return run.Usage(kSynopsis, "--bank is needed");
    const std::string& docPath = o.positional[0];
    const std::string& outPath = o.positional[1];
    std::string problem;
    const std::string named = KindToWrite(o, outPath, &problem);
    if (!problem.empty()) return run.Usage(kSynopsis, problem);
    // KindToWrite gives a bare name such as "wav"; the dot makes it a path of that extension,
    // which is what T2840CliExportKindOf takes.
    const ET2840CliExportKind kind = T2840CliExportKindOf("." + named);
    if (kind == ET2840CliExportKind::kNone)
        return run.Usage(kSynopsis, !o.kind.empty() ? "no kind '" + o.kind + "': q7s, wav or aif"
                                                    : "'" + outPath + "' ends in none of .q7s, .wav, .aif");
    // Checked before anything is read. A wrong kind of document is a failure, status 1, and not a
    // usage error, status 2.
    if (T2840CliKindOf(docPath) != ET2840CliKind::kAllData)
        return run.Fail(docPath, "not an all-data file (.q7a, .zqa)");
    auto doc = std::make_unique<CT2840AllData>();
    if (!T2840CliOpenDocument(doc.get(), docPath)) return run.FailToRead(docPath, kOpenFailed);
    if (CT2840CliRun::StopAsked()) return run.Stopped();
    CT2840SampleData* bank = doc->GetSampleData(o.bank);
    if (!T2840CliExportSample(bank, kind, T2840CliOutputPath(outPath))) return FailWrite(run, outPath);
    // What the editor's Export writes of it too: its play length of silence.
    if (bank->GetLoadedSampleFrameLength() == 0)
        run.Say(std::string("bank ") + T2840CliBankLetter(o.bank) + " holds no sample: wrote its silence");
    // A bank without a sample still counts as done: the note goes to the error line, apart from
    // what may be written to the standard output.
    return 0;
}

int T2840CliImport(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] =
        "AUDIO... --bank A|B|C|D [--no-wait] [--one-shot] [--beats N] [--tempo BPM] DOC.q7a";
    CT2840CliRun run("import", out, err);
    if (!run.Start(args, {"--bank", "--no-wait", "--one-shot", "--beats", "--tempo"}))
        return run.Usage(kSynopsis, "");
    if (run.Options().help)
        return run.Help(
            kSynopsis,
            "Audio files into banks of a document, made when it is not there: the first into the\n"
            "named bank, each further one into the bank after, as the editor's Import does it.\n"
            "While another program writes the document it waits, then reads what that wrote.\n"
            "A loop keeps what it plays and a beat more; what a bank keeps of a file is said.\n"
            "  --no-wait    fail at once while another program writes the document\n"
            "  --one-shot   play each sound once, whole, in place of the loop its tempo makes\n"
            "  --beats N    the loop's length: 1, 2, 4, 8 or 16 beats\n"
            "  --tempo BPM  the sound's tempo, 20 to 300, in place of the one found\n");
    const tagT2840CliOptions& o = run.Options();
    if (o.positional.size() < 2) return run.Usage(kSynopsis, "audio files and a document are needed");
    if (o.bank < 0) return run.Usage(kSynopsis, "--bank is needed");
    const std::string docPath = o.positional.back();
    const std::vector<std::string> audio(o.positional.begin(), o.positional.end() - 1);
    // o.bank counts from 0: two files from C are 2 + 2 = 4 and fill C and D, while two from D are
    // 3 + 2 = 5 and are refused. This also keeps the bank numbers passed to GetSampleData below
    // within A to D.
    if (o.bank + int(audio.size()) > 4)
        return run.Usage(kSynopsis, std::to_string(audio.size()) + " files from bank " +
                                        T2840CliBankLetter(o.bank) + " pass bank D");
    if (T2840CliExtension(docPath) != "q7a") return run.Usage(kSynopsis, "'" + docPath + "' is no .q7a");
    // From the read to the end of the write: another program's change is read, never written over.
    CHfcWriteLock lock;
    // Waits unless --no-wait was given. A stop may be what ended the wait, so it is looked at
    // before another program is blamed.
    if (!lock.Lock(docPath.c_str(), !o.noWait)) {
        if (CT2840CliRun::StopAsked()) return run.Stopped();
        return run.Fail(docPath, "another program is writing it; nothing was written");
    }
    auto doc = std::make_unique<CT2840AllData>();
    // Gives a document that does not exist yet its starting content; an existing file is read into
    // it below.
    doc->Initialize();
    // The document's file is read and saved as the editor's Open and Save do: the Save goes ahead
    // only while the file is as it was read, not saved meanwhile by another program.
    CT2840AllDataIO io;
    struct stat st {};
    // exists decides twice: whether the file is read now, and which save is used at the end.
    const bool exists = stat(docPath.c_str(), &st) == 0;
    if (exists && io.SpecifiedFileOpen(doc.get(), docPath.c_str()) != CEfFileIO::kResultDone)
        return run.FailToRead(docPath, kOpenFailed);
    std::vector<tagT2840CliImported> imported(audio.size());
    std::vector<std::string> cuts(audio.size());
    // The banks are filled in memory only. A failure or a stop at the third file therefore leaves
    // the document's file as it was, without the first two imports.
    for (size_t i = 0; i < audio.size(); ++i) {
        if (CT2840CliRun::StopAsked()) return run.Stopped();
        CT2840SampleData* bank = doc->GetSampleData(o.bank + int(i));
        if (!T2840CliImportSample(bank, T2840CliInputPath(audio[i]), &imported[i]))
            return run.FailToRead(audio[i], kOpenFailed);
        // As the page's controls set them: the tempo, then the beats it allows, then the play.
        if (o.tempo > 0) bank->SetOriginalTempo(o.tempo);
        if (o.beats > 0) bank->SetBeatDirect(o.beats);
        if (o.oneShot) bank->SetSampleType(0);
        // Made after the settings above, from the bank as it will be saved, and said only once the
        // save is done.
        if (imported[i].cut) cuts[i] = T2840CliCutText(bank, imported[i]);
    }
    if (CT2840CliRun::StopAsked()) return run.Stopped();
    // FileSave goes back to the file that io opened; a new document has no such file, so its path
    // is given.
    const int32_t saved =
        exists ? io.FileSave(doc.get(), nullptr) : io.SpecifiedFileSave(doc.get(), docPath.c_str());
    // Not saved over a file another program changed: the editor would have asked, and nobody said yes.
    if (saved == CEfFileIO::kResultCanceled && !CT2840CliRun::StopAsked())
        return run.Fail(docPath, "another program changed the file since it was read; nothing was written");
    // Fail asks about a stop itself, so a save that was canceled by one is told as stopped.
    if (saved != CEfFileIO::kResultDone) return run.Fail(docPath, kSaveFailed);
    // Said once the document holds them: a failed import says only why it failed. What a loop
    // keeps is what the document's file holds of it, read back.
    auto written = std::make_unique<CT2840AllData>();
    // A failure to read back is no failure of the import, which is already saved: the loop text is
    // then left out, and a cut is still told by its own text.
    const bool readBack = T2840CliOpenDocument(written.get(), docPath);
    run.ForgetMessages();
    for (size_t i = 0; i < audio.size(); ++i) {
        const std::string kept =
            readBack ? T2840CliLoopKeptText(written->GetSampleData(o.bank + int(i)), imported[i]) : "";
        // The loop's text wins over the cut's; a file with neither is passed over in silence.
        if (!kept.empty() || !cuts[i].empty()) run.Say(audio[i] + ": " + (kept.empty() ? cuts[i] : kept));
    }
    return 0;
}

int T2840CliConvert(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "IN.zqa|IN.zqg|IN.zqs OUT.q7a|OUT.q7g|OUT.q7s|- [--kind q7a|q7g|q7s]";
    CT2840CliRun run("convert", out, err);
    if (!run.Start(args, {"--kind"})) return run.Usage(kSynopsis, "");
    if (run.Options().help)
        return run.Help(kSynopsis,
                        "An earlier model's file as this model's kind, as the editor opens and saves it.\n"
                        "  --kind KIND  q7a, q7g or q7s, whatever OUT's name (- is the standard output)\n");
    const tagT2840CliOptions& o = run.Options();
    if (o.positional.size() != 2) return run.Usage(kSynopsis, "one file to read and one to write are needed");
    const std::string& in = o.positional[0];
    const std::string& outPath = o.positional[1];
    std::string problem;
    // From the standard input, its content tells the kind: the earlier model's of the same letter.
    const std::string source = T2840CliInputPath(in);
    std::string from = T2840CliExtension(source);
    // The standard input's kind is told by this model's extension, so q7s is turned back into zqs
    // for the table below. A named file keeps its own extension, so a .q7s given by name is not
    // converted.
    if (in == "-" && from.rfind("q7", 0) == 0) from = "zq" + from.substr(2);
    const std::string to = KindToWrite(o, outPath, &problem);
    if (!problem.empty()) return run.Usage(kSynopsis, problem);
    // The earlier model's kinds, each read as what this model's kind of the same letter holds.
    const struct {
        const char* from;
        ET2840CliWhat what;
    } kConversions[] = {
        {"zqa", ET2840CliWhat::kAllData}, {"zqg", ET2840CliWhat::kGlobal}, {"zqs", ET2840CliWhat::kBank}};
    // Both ends must fit the same row: zqa to q7a is found, zqa to q7g is not, and neither is an
    // input without an extension.
    const auto conversion =
        std::find_if(std::begin(kConversions), std::end(kConversions),
                     [&](const auto& c) { return from == c.from && to == T2840CliExtensionOf(c.what); });
    if (conversion == std::end(kConversions))
        return run.Usage(kSynopsis, "converts .zqa to .q7a, .zqg to .q7g and .zqs to .q7s");
    CT2840CliData data(conversion->what);
    if (!data.Open(source)) return run.FailToRead(in, kOpenFailed);
    if (CT2840CliRun::StopAsked()) return run.Stopped();
    if (!data.Save(T2840CliOutputPath(outPath))) return FailWrite(run, outPath);
    return 0;
}
