// The MIDI commands: ports, receive and transmit, through the editor's MIDI manager with the
// editor's preferences (read, never written) and its port selection and detection.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliDialogBackend.h"
#include "app/cli/T2840CliFileKinds.h"
#include "app/cli/T2840CliRun.h"
#include "app/cli/T2840CliStop.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "framework/core/EfException.h"
#include "framework/core/EfText.h"
#include "framework/data/EfFileIO.h"
#include "platform/midi/HfcMidi.h"

namespace {

constexpr const char kMidiOptions[] =
    "  --bank A|B|C|D  one sample bank (a .q7s)\n"
    "  --memories      the eight program memories (a .q7p)\n"
    "  --global        the global data (a .q7g)\n"
    "  without one of them all data (a .q7a)\n";

// The editor's preferences, read once and then held in memory only: the ports the options name
// replace the chosen ones for this run without being stored.
class CCliMidi {
public:
    explicit CCliMidi(const tagT2840CliOptions& options) {
        m_pPrefs->Create();
        m_pPrefs->Destroy();
        if (!options.midiIn.empty() || !options.midiOut.empty()) {
            m_pPrefs->SetAutoDetect(false);
            if (!options.midiIn.empty()) {
                m_pPrefs->SetMidiInDeviceName(options.midiIn.c_str());
                m_pPrefs->SetMidiInDeviceIndex(0);
            }
            if (!options.midiOut.empty()) {
                m_pPrefs->SetMidiOutDeviceName(options.midiOut.c_str());
                m_pPrefs->SetMidiOutDeviceIndex(0);
            }
        }
        m_pManager = new CT2840MidiManager;
        m_pManager->SetPreferencesData(m_pPrefs.get());
        m_pManager->Create();
        // The progress bar counts the transfer's bytes on the wire.
        if (CT2840CliDialogBackend* dialogs = T2840GetCliDialogBackend()) {
            CHfcMidi* midi = m_pManager->GetMidi();
            dialogs->SetByteCounter([midi] { return midi->GetBytesMoved(); });
        }
    }
    ~CCliMidi() {
        if (CT2840CliDialogBackend* dialogs = T2840GetCliDialogBackend()) dialogs->SetByteCounter(nullptr);
        m_pManager->Destroy();
        m_pManager->Release();
    }
    CCliMidi(const CCliMidi&) = delete;
    CCliMidi& operator=(const CCliMidi&) = delete;

    // False without a MIDI service: the MIDI layer has said so already.
    bool HasService() const { return m_pManager->GetMidi() && m_pManager->GetMidi()->HasClient(); }
    // The name of a port the options give that is not among the system's, or empty when each is.
    std::string MissingPort(const tagT2840CliOptions& options) const {
        CHfcMidi* midi = m_pManager->GetMidi();
        for (const bool input : {true, false}) {
            const std::string& wanted = input ? options.midiIn : options.midiOut;
            if (wanted.empty()) continue;
            bool found = false;
            const int count = input ? midi->GetNumMidiInDevices() : midi->GetNumMidiOutDevices();
            for (int i = 0; i < count && !found; ++i) {
                char name[CT2840MidiManager::kNameSize] = "";
                found = (input ? midi->GetMidiInDeviceName(i, name, sizeof name)
                               : midi->GetMidiOutDeviceName(i, name, sizeof name)) &&
                        wanted == name;
            }
            if (!found) return wanted;
        }
        return "";
    }
    // Opens nothing yet: false, the reason said, without a MIDI service or with a port the options
    // name that the system does not have.
    bool Ready(CT2840CliRun& run, const tagT2840CliOptions& options) const {
        if (!HasService()) return false;
        const std::string missing = MissingPort(options);
        if (missing.empty()) return true;
        run.Say("no MIDI port named " + missing + "; `zq7-cli ports` lists them");
        return false;
    }
    CT2840MidiManager& Manager() { return *m_pManager; }
    CT2840PreferencesData& Prefs() { return *m_pPrefs; }

    // The ports a transfer used, for its failure line.
    std::string Subject() const {
        const bool detected = m_pPrefs->GetAutoDetect();
        const char* in = detected ? m_pPrefs->GetCacheMidiInDeviceName() : m_pPrefs->GetMidiInDeviceName();
        const char* out = detected ? m_pPrefs->GetCacheMidiOutDeviceName() : m_pPrefs->GetMidiOutDeviceName();
        if (!*in && !*out) return "the unit";
        return std::string("MIDI in '") + in + "', out '" + out + "'";
    }

    // Runs a transfer; false when it failed (its error shown).
    static bool Run(const std::function<bool()>& transfer) {
        try {
            return transfer();
        } catch (CEfException& e) {
            e.DisplayErrorString();
            return false;
        }
    }

private:
    std::unique_ptr<CT2840PreferencesData> m_pPrefs = std::make_unique<CT2840PreferencesData>();
    CT2840MidiManager* m_pManager = nullptr;
};

// The file kind a transfer's WHAT goes with.
const char* ExtensionFor(const tagT2840CliOptions& o) {
    if (o.bank >= 0) return "q7s";
    if (o.memories) return "q7p";
    if (o.global) return "q7g";
    return "q7a";
}

// Why a file of that kind is not sent as WHAT says; empty when it is.
std::string KindMismatch(const tagT2840CliOptions& o, ET2840CliKind kind) {
    const bool sample = kind == ET2840CliKind::kSample || kind == ET2840CliKind::kAudio;
    if (sample && o.bank < 0) return "a sample file is sent to one bank: give --bank A to D";
    if (kind == ET2840CliKind::kMemories && !o.memories)
        return "a program memory file is sent with --memories";
    if (kind == ET2840CliKind::kGlobal && !o.global) return "a global data file is sent with --global";
    if (kind == ET2840CliKind::kAllData && (o.bank >= 0 || o.memories || o.global))
        return "an all-data file is sent whole: give no --bank, --memories or --global";
    return "";
}

// A transmission's parts in the order they are sent, and what a stop after `done` of them has
// left on the unit: "stopped after bank A: the unit holds bank A from the file, the rest as it was".
std::string StoppedTransmission(const tagT2840CliOptions& o, int done) {
    std::vector<std::string> parts;
    int banks = 0, memories = 0, global = 0;
    if (o.bank >= 0) {
        banks = done;
    } else if (o.memories) {
        memories = done;
    } else if (o.global) {
        global = done;
    } else {
        banks = std::min(done, 4);
        memories = std::clamp(done - 4, 0, 8);
        global = done > 12;
    }
    const int total = o.bank >= 0 || o.global ? 1 : o.memories ? 8 : 13;
    if (done <= 0) return "stopped before anything reached the unit: the unit is as it was";
    const char first = o.bank >= 0 ? T2840CliBankLetter(o.bank) : 'A';
    std::vector<std::string> held;
    std::string last;
    if (banks > 0) {
        const char end = char(first + banks - 1);
        last = std::string("bank ") + end;
        held.push_back(banks == 1   ? last
                       : banks == 2 ? std::string("banks ") + first + " and " + end
                                    : std::string("banks ") + first + " to " + end);
    }
    if (memories > 0) {
        last = "program memory " + std::to_string(memories);
        held.push_back(memories == 1   ? last
                       : memories == 2 ? std::string("program memories 1 and 2")
                                       : "program memories 1 to " + std::to_string(memories));
    }
    if (global > 0) {
        last = "the global data";
        held.push_back(last);
    }
    std::string holds;
    for (size_t i = 0; i < held.size(); ++i)
        holds += (i == 0 ? "" : i + 1 == held.size() ? " and " : ", ") + held[i];
    return "stopped after " + last + ": the unit holds " + holds + " from the file" +
           (done < total ? ", the rest as it was" : "");
}

}  // namespace

int T2840CliPorts(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "[--find] [--json]";
    CT2840CliRun run("ports", out, err);
    if (!run.Parse(args, {"--find", "--json"})) return run.Usage(kSynopsis, "");
    if (run.Options().help)
        return run.Help(kSynopsis,
                        "The MIDI ports, in and out; '*' marks those the editor's preferences choose.\n"
                        "  --find  asks each port for the unit as the editor's detection does, and marks it\n"
                        "  --json  one JSON object per port, one a line\n");
    if (!run.Options().positional.empty()) return run.Usage(kSynopsis, "ports takes no file");
    CCliMidi midi(run.Options());
    if (!midi.Ready(run, run.Options())) return 1;
    CHfcMidi* ports = midi.Manager().GetMidi();
    std::string foundIn, foundOut;
    if (run.Options().find) {
        char name[CT2840MidiManager::kNameSize] = "";
        int index = -2;
        if (!CCliMidi::Run([&] {
                midi.Manager().AutoDetect(0, name, index);
                foundIn = name;
                midi.Manager().AutoDetect(1, name, index);
                foundOut = name;
                return true;
            }))
            return run.Fail("port detection", "the unit was not found");
        if (CT2840CliRun::StopAsked()) return run.Stopped();
    }
    const CT2840PreferencesData& prefs = midi.Prefs();
    for (int direction = 0; direction < 2; ++direction) {
        const bool input = direction == 0;
        const int count = input ? ports->GetNumMidiInDevices() : ports->GetNumMidiOutDevices();
        for (int i = 0; i < count; ++i) {
            char name[CT2840MidiManager::kNameSize] = "";
            if (input ? !ports->GetMidiInDeviceName(i, name, sizeof name)
                      : !ports->GetMidiOutDeviceName(i, name, sizeof name))
                continue;
            const char* chosenName = input ? prefs.GetMidiInDeviceName() : prefs.GetMidiOutDeviceName();
            const bool chosen = !prefs.GetAutoDetect() && std::strcmp(chosenName, name) == 0;
            const bool unit = run.Options().find && name == (input ? foundIn : foundOut);
            if (run.Options().json) {
                std::fprintf(out, "{\"direction\":\"%s\",\"index\":%d,\"name\":%s,\"chosen\":%s%s}\n",
                             input ? "in" : "out", i, T2840CliJsonString(name).c_str(),
                             chosen ? "true" : "false",
                             run.Options().find ? (unit ? ",\"unit\":true" : ",\"unit\":false") : "");
            } else {
                std::fprintf(out, "%s %2d %c %s%s\n", input ? "in " : "out", i, chosen ? '*' : ' ',
                             EfPrintableText(name).c_str(), unit ? "  (the unit)" : "");
            }
        }
    }
    return 0;
}

int T2840CliReceive(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "OUT [--bank A|B|C|D | --memories | --global]";
    CT2840CliRun run("receive", out, err);
    if (!run.Parse(args, {"--bank", "--memories", "--global"})) return run.Usage(kSynopsis, "");
    const tagT2840CliOptions& o = run.Options();
    if (o.help)
        return run.Help(kSynopsis, (std::string("From the unit into a file.\n") + kMidiOptions).c_str());
    if (o.positional.size() != 1) return run.Usage(kSynopsis, "one file to write is needed");
    const std::string& path = o.positional[0];
    if (T2840CliExtension(path) != ExtensionFor(o))
        return run.Usage(kSynopsis, "'" + path + "' is no ." + ExtensionFor(o));
    // The file is to be written where the save will write it: the unit is not asked for what
    // can't be kept.
    if (!T2840CliCheckSave(path)) return run.Fail(path, "the file could not be written");
    run.ForgetMessages();
    CCliMidi midi(o);
    if (!midi.Ready(run, o)) return 1;
    CT2840MidiManager& manager = midi.Manager();
    bool received = false, written = false;
    if (o.bank >= 0) {
        auto sample = std::make_unique<CT2840SampleData>();
        received = CCliMidi::Run([&] { return manager.ReceiveSampleData(o.bank, sample.get()); });
        if (received && !CT2840CliRun::StopAsked())
            written = T2840CliExportSample(sample.get(), ET2840CliExportKind::kSample, path);
    } else if (o.memories) {
        auto set = std::make_unique<CT2840ProgramMemorySet>();
        received = CCliMidi::Run([&] { return manager.ReceiveProgramSet(set.get()); });
        CT2840ProgramMemoryDataIO io;
        if (received && !CT2840CliRun::StopAsked())
            written = io.SpecifiedFileSave(set.get(), path.c_str()) == CEfFileIO::kResultDone;
    } else if (o.global) {
        auto global = std::make_unique<CT2840GlobalData>();
        received = CCliMidi::Run([&] { return manager.ReceiveGlobalData(global.get()); });
        CT2840GlobalDataIO io;
        if (received && !CT2840CliRun::StopAsked())
            written = io.SpecifiedFileSave(global.get(), path.c_str()) == CEfFileIO::kResultDone;
    } else {
        auto doc = std::make_unique<CT2840AllData>();
        received = CCliMidi::Run([&] { return manager.ReceiveAllData(doc.get()); });
        if (received && !CT2840CliRun::StopAsked()) written = T2840CliSaveDocument(doc.get(), path);
    }
    if (!received) return run.Fail(midi.Subject(), "the unit's data did not arrive");
    if (!written) return run.Fail(path, "the file could not be written");
    return 0;
}

int T2840CliTransmit(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "IN [--bank A|B|C|D | --memories | --global]";
    CT2840CliRun run("transmit", out, err);
    if (!run.Parse(args, {"--bank", "--memories", "--global"})) return run.Usage(kSynopsis, "");
    const tagT2840CliOptions& o = run.Options();
    if (o.help)
        return run.Help(kSynopsis,
                        (std::string("From a file to the unit, without a question: the command is the "
                                     "confirmation.\n") +
                         kMidiOptions)
                            .c_str());
    if (o.positional.size() != 1) return run.Usage(kSynopsis, "one file to send is needed");
    const std::string& path = o.positional[0];
    // The arguments and the file are checked before any port is opened.
    const ET2840CliKind kind = T2840CliKindOf(path);
    if (kind == ET2840CliKind::kUnknown) return run.Fail(path, T2840CliKindsText().c_str());
    const std::string mismatch = KindMismatch(o, kind);
    if (!mismatch.empty()) return run.Usage(kSynopsis, mismatch);
    auto sample = std::make_unique<CT2840SampleData>();
    auto set = std::make_unique<CT2840ProgramMemorySet>();
    auto global = std::make_unique<CT2840GlobalData>();
    auto doc = std::make_unique<CT2840AllData>();
    tagT2840CliImported imported;
    bool loaded = false;
    if (o.bank >= 0) {
        loaded = T2840CliImportSample(sample.get(), path, &imported);
    } else if (o.memories) {
        CT2840ProgramMemoryDataIO io;
        loaded = io.SpecifiedFileOpen(set.get(), path.c_str()) == CEfFileIO::kResultDone;
    } else if (o.global) {
        CT2840GlobalDataIO io;
        loaded = io.SpecifiedFileOpen(global.get(), path.c_str()) == CEfFileIO::kResultDone;
    } else {
        loaded = T2840CliOpenDocument(doc.get(), path);
    }
    if (!loaded) return run.Fail(path, "the file could not be read");
    if (imported.cut) run.Say(path + ": " + T2840CliCutText(sample.get(), imported));
    if (CT2840CliRun::StopAsked()) return run.Stopped();
    CCliMidi midi(o);
    if (!midi.Ready(run, o)) return 1;
    CT2840MidiManager& manager = midi.Manager();
    const bool sent = CCliMidi::Run([&] {
        if (o.bank >= 0) return manager.DumpSampleData(o.bank, sample.get());
        if (o.memories) return manager.DumpProgramSet(set.get());
        if (o.global) return manager.DumpGlobalData(global.get());
        return manager.DumpAllData(doc.get());
    });
    // A transmission stopped part-way ends as a cancelled one does in the editor: what reached
    // the unit stays there.
    if (CT2840CliRun::StopAsked()) {
        run.ForgetMessages();
        run.Say(StoppedTransmission(o, manager.GetPartsTransmitted()));
        return T2840CliStopStatus();
    }
    if (!sent) return run.Fail(midi.Subject(), "the data did not reach the unit");
    return 0;
}
