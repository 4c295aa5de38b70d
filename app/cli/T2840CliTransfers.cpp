// The MIDI commands: ports, receive and transmit, through the editor's MIDI manager with the
// editor's preferences (read, never written) and its port selection and detection.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliData.h"
#include "app/cli/T2840CliDialogBackend.h"
#include "app/cli/T2840CliFileKinds.h"
#include "app/cli/T2840CliRun.h"
#include "app/cli/T2840CliStop.h"
#include "app/core/T2840PreferencesData.h"
#include "app/midi/T2840MidiManager.h"
#include "framework/core/EfException.h"
#include "framework/core/EfText.h"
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
        m_mManager.SetPreferencesData(m_pPrefs.get());
        m_mManager.Create();
        // The progress bar counts the transfer's bytes on the wire.
        if (CT2840CliDialogBackend* dialogs = T2840GetCliDialogBackend()) {
            CHfcMidi* midi = m_mManager.GetMidi();
            dialogs->SetByteCounter([midi] { return midi->GetBytesMoved(); });
        }
    }
    // The manager's own end closes its ports, after the counter that reads them is gone.
    ~CCliMidi() {
        if (CT2840CliDialogBackend* dialogs = T2840GetCliDialogBackend()) dialogs->SetByteCounter(nullptr);
    }
    CCliMidi(const CCliMidi&) = delete;
    CCliMidi& operator=(const CCliMidi&) = delete;

    // False without a MIDI service: the MIDI layer has said so already.
    bool HasService() const { return m_mManager.GetMidi() && m_mManager.GetMidi()->HasClient(); }
    // The name of a port the options give that is not among the system's, or empty when each is.
    std::string MissingPort(const tagT2840CliOptions& options) const {
        CHfcMidi* midi = m_mManager.GetMidi();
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
    CT2840MidiManager& Manager() { return m_mManager; }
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
    // Ended before the preferences it reads.
    CT2840MidiManager m_mManager;
};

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
std::string StoppedTransmission(const CT2840CliData& data, int done) {
    const int bankCount = data.NumBanks(), memoryCount = data.NumMemories(),
              globalCount = data.Global() ? 1 : 0;
    const int banks = std::min(done, bankCount);
    const int memories = std::clamp(done - bankCount, 0, memoryCount);
    const int global = std::clamp(done - bankCount - memoryCount, 0, globalCount);
    const int total = bankCount + memoryCount + globalCount;
    if (done <= 0) return "stopped before anything reached the unit: the unit is as it was";
    const char first = bankCount > 0 ? T2840CliBankLetter(data.BankNumber(0)) : 'A';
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
    if (!run.Start(args, {"--find", "--json"})) return run.Usage(kSynopsis, "");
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
    if (!run.Start(args, {"--bank", "--memories", "--global"})) return run.Usage(kSynopsis, "");
    const tagT2840CliOptions& o = run.Options();
    if (o.help)
        return run.Help(kSynopsis, (std::string("From the unit into a file.\n") + kMidiOptions).c_str());
    if (o.positional.size() != 1) return run.Usage(kSynopsis, "one file to write is needed");
    const std::string& path = o.positional[0];
    const char* extension = T2840CliExtensionOf(T2840CliWhatOf(o));
    if (T2840CliExtension(path) != extension)
        return run.Usage(kSynopsis, "'" + path + "' is no ." + extension);
    // The file is to be written where the save will write it: the unit is not asked for what
    // can't be kept.
    if (!T2840CliCheckSave(path)) return run.Fail(path, "the file could not be written");
    run.ForgetMessages();
    CCliMidi midi(o);
    if (!midi.Ready(run, o)) return 1;
    CT2840MidiManager& manager = midi.Manager();
    CT2840CliData data(T2840CliWhatOf(o), o.bank);
    const bool received = CCliMidi::Run([&] { return data.Receive(manager); });
    const bool written = received && !CT2840CliRun::StopAsked() && data.Save(path);
    if (!received) return run.Fail(midi.Subject(), "the unit's data did not arrive");
    if (!written) return run.Fail(path, "the file could not be written");
    return 0;
}

int T2840CliTransmit(const std::vector<std::string>& args, FILE* out, FILE* err) {
    static const char kSynopsis[] = "IN [--bank A|B|C|D | --memories | --global]";
    CT2840CliRun run("transmit", out, err);
    if (!run.Start(args, {"--bank", "--memories", "--global"})) return run.Usage(kSynopsis, "");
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
    CT2840CliData data(T2840CliWhatOf(o), o.bank);
    tagT2840CliImported imported;
    if (!data.Open(path, &imported)) return run.Fail(path, "the file could not be read");
    if (imported.cut) run.Say(path + ": " + T2840CliCutText(data.Sample(), imported));
    if (CT2840CliRun::StopAsked()) return run.Stopped();
    CCliMidi midi(o);
    if (!midi.Ready(run, o)) return 1;
    CT2840MidiManager& manager = midi.Manager();
    const bool sent = CCliMidi::Run([&] { return data.Transmit(manager); });
    // A transmission stopped part-way ends as a cancelled one does in the editor: what reached
    // the unit stays there.
    if (CT2840CliRun::StopAsked()) {
        run.ForgetMessages();
        run.Say(StoppedTransmission(data, manager.GetPartsTransmitted()));
        return T2840CliStopStatus();
    }
    if (!sent) return run.Fail(midi.Subject(), "the data did not reach the unit");
    return 0;
}
