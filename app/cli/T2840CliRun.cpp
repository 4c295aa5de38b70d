/*
 * Carries one command from its arguments to its exit status. Start reads the options, then
 * installs the hooks that collect what the editor's code would show in dialogs, and then puts back
 * saves that were stopped half-way. A later failure takes the first collected message as its
 * reason and prints it on one line of the error stream. The hooks are shared by the whole process,
 * and the one for waiting points back at the run, so the destructor takes it off. Statuses are 0
 * for help, 1 for a failure, 2 for wrong usage and the stop's own after a stop.
 */
#include "app/cli/T2840CliRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/cli/T2840CliDialogBackend.h"
#include "app/cli/T2840CliStop.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840SaveRollback.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840UserPrompts.h"
#include "framework/core/EfText.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcRollbackCopy.h"
#include "platform/core/HfcWriteLock.h"

namespace {

// The run that says a wait for another program's write.
CT2840CliRun* g_pWaitingRun = nullptr;

void SayWaiting(const char* path) {
    if (g_pWaitingRun) g_pWaitingRun->Say(std::string("waiting for another program writing ") + path);
}

}  // namespace

CT2840CliRun::CT2840CliRun(const char* command, FILE* out, FILE* err)
    : m_sCommand(command), m_pOut(out), m_pErr(err) {}

CT2840CliRun::~CT2840CliRun() {
    CT2840Exception::SetDisplayHook(nullptr);
    // Only the run whose pointer is set takes the hook off, so that the end of an older run does
    // not silence a newer one.
    if (g_pWaitingRun == this) {
        CHfcWriteLock::SetWaitingHook(nullptr);
        g_pWaitingRun = nullptr;
    }
    // The backend belongs to the process-wide slot since Install moved it there. Its address is
    // compared first, because another backend may have been put in its place.
    if (m_pDialogs && HfcGetDialogBackend() == m_pDialogs) {
        m_pDialogs->EndProgress();
        // Left installed for the process's end: the editor's objects may still hold its windows.
    }
}

// Fills m_mOptions and prints the first problem itself, which is why the commands call Usage with
// an empty text after it. allowed holds the command's own options; --help, --quiet and the two
// MIDI options are accepted whatever it holds.
bool CT2840CliRun::Parse(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
    // An option the command does not list fails this half of its test below and falls through to
    // the unknown ones.
    auto takes = [&](const char* option) {
        return std::find(allowed.begin(), allowed.end(), option) != allowed.end();
    };
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A lone "-" is shorter than two characters and counts as a name, for the standard input
        // or output; so does everything after "--".
        if (!options || a.size() < 2 || a[0] != '-') {
            m_mOptions.positional.push_back(a);
            continue;
        }
        // --bank=A as --bank A.
        const size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string given = a;
        if (equals != std::string::npos) {
            a = given.substr(0, equals);
            // Only options named in TakesValue may have an equals sign: --json=1 ends here, and so
            // does an unknown --x=1.
            if (!TakesValue(a)) {
                std::fprintf(m_pErr, "zq7-cli %s: %s takes no value\n", m_sCommand.c_str(),
                             EfPrintableText(a).c_str());
                return false;
            }
        }
        // Takes the part after the equals sign, or else the next argument, which the loop then
        // skips. That argument is taken whatever it looks like, so a value may begin with a dash.
        auto value = [&](std::string* into) {
            if (equals != std::string::npos) {
                *into = given.substr(equals + 1);
                return true;
            }
            if (i + 1 >= args.size()) {
                std::fprintf(m_pErr, "zq7-cli %s: %s needs a value\n", m_sCommand.c_str(),
                             EfPrintableText(a).c_str());
                return false;
            }
            *into = args[++i];
            return true;
        };
        if (a == "-h" || a == "--help") {
            m_mOptions.help = true;
        } else if (a == "--quiet" || a == "-q") {
            m_mOptions.quiet = true;
        } else if (a == "--midi-in") {
            if (!value(&m_mOptions.midiIn)) return false;
        } else if (a == "--midi-out") {
            if (!value(&m_mOptions.midiOut)) return false;
        } else if (a == "--bank" && takes("--bank")) {
            std::string bank;
            if (!value(&bank)) return false;
            if (bank.size() != 1 || std::toupper(static_cast<unsigned char>(bank[0])) < 'A' ||
                std::toupper(static_cast<unsigned char>(bank[0])) > 'D') {
                std::fprintf(m_pErr, "zq7-cli %s: no bank '%s': the banks are A, B, C and D\n",
                             m_sCommand.c_str(), EfPrintableText(bank).c_str());
                return false;
            }
            m_mOptions.bank = std::toupper(static_cast<unsigned char>(bank[0])) - 'A';
        } else if (a == "--memories" && takes("--memories")) {
            m_mOptions.memories = true;
        } else if (a == "--global" && takes("--global")) {
            m_mOptions.global = true;
        } else if (a == "--json" && takes("--json")) {
            m_mOptions.json = true;
        } else if (a == "--find" && takes("--find")) {
            m_mOptions.find = true;
        } else if (a == "--no-wait" && takes("--no-wait")) {
            m_mOptions.noWait = true;
        } else if (a == "--kind" && takes("--kind")) {
            if (!value(&m_mOptions.kind)) return false;
        } else if (a == "--one-shot" && takes("--one-shot")) {
            m_mOptions.oneShot = true;
        } else if (a == "--beats" && takes("--beats")) {
            std::string beats;
            if (!value(&beats)) return false;
            // The counts a bank's beats control offers.
            bool offered = false;
            // std::stoi throws on text and on overflow, so it is reached only with one or two
            // digits: 16 matches one of the five counts, 3 matches none.
            if (!beats.empty() && beats.size() <= 2 &&
                beats.find_first_not_of("0123456789") == std::string::npos)
                for (int index = 0; index < 5; ++index)
                    offered = offered || CT2840SampleData::BeatIndexToBeats(index) == std::stoi(beats);
            if (!offered) {
                std::fprintf(m_pErr, "zq7-cli %s: no beats '%s': a bank plays 1, 2, 4, 8 or 16\n",
                             m_sCommand.c_str(), EfPrintableText(beats).c_str());
                return false;
            }
            m_mOptions.beats = std::stoi(beats);
        } else if (a == "--tempo" && takes("--tempo")) {
            std::string tempo;
            if (!value(&tempo)) return false;
            char* end = nullptr;
            const double bpm = std::strtod(tempo.c_str(), &end);
            // *end is not zero when text follows the number, as in 120x. The range is tested in
            // the positive and then negated so that a NaN is refused too.
            if (tempo.empty() || *end || !(bpm >= 20.0 && bpm <= 300.0)) {
                std::fprintf(m_pErr, "zq7-cli %s: no tempo '%s': a bank's tempo is 20 to 300 BPM\n",
                             m_sCommand.c_str(), EfPrintableText(tempo).c_str());
                return false;
            }
            m_mOptions.tempo = bpm;
        } else {
            std::fprintf(m_pErr, "zq7-cli %s: unknown option '%s'\n", m_sCommand.c_str(),
                         EfPrintableText(given).c_str());
            return false;
        }
    }
    // Each choice counts as 1: bank A, index 0, with --memories makes 2 and is refused.
    if ((m_mOptions.bank >= 0) + m_mOptions.memories + m_mOptions.global > 1) {
        std::fprintf(m_pErr, "zq7-cli %s: --bank, --memories and --global exclude each other\n",
                     m_sCommand.c_str());
        return false;
    }
    return true;
}

bool CT2840CliRun::Start(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
    // Wrong arguments end the run before a hook is installed or a file touched.
    if (!Parse(args, allowed)) return false;
    // Comes before the loop below, since Install sets the folder where the old contents of saves
    // in place are kept.
    Install();
    // A file that a stopped save in place left half-written is whole again before it is used.
    for (const std::string& path : m_mOptions.positional)
        for (const std::string& told : T2840PutBackStoppedSaves(path.c_str())) Say(told);
    return true;
}

void CT2840CliRun::Install() {
    // What the editor's code would show goes to err: its progress as a bar on a terminal, its
    // messages to the failure line.
    const bool bar = !m_mOptions.quiet && m_pErr && isatty(fileno(m_pErr));
    auto dialogs = std::make_unique<CT2840CliDialogBackend>(m_pErr, bar);
    m_pDialogs = dialogs.get();
    CHfcBackend<CHfcDialogBackend>::Install(std::move(dialogs));
    // The data's questions and progress reach the dialogs above; a caught error's message goes
    // where the run says its failure, as its message box would show it.
    T2840InstallUserPrompts();
    // A hook without a capture: it looks the backend up on each call, so it holds no pointer to
    // this run.
    CT2840Exception::SetDisplayHook([](int key, int) {
        if (CT2840CliDialogBackend* dialogs = T2840GetCliDialogBackend())
            dialogs->NoteMessage(CT2840MessageBox::GetMessageText(unsigned(key)));
    });
    // Hands over the flag's address, so that a save already under way can see a stop.
    CHfcFile::SetSaveStopFlag(&T2840CliStopFlag());
    // A save in place keeps the old content where the editor keeps it, for either to put back.
    CHfcRollbackCopy::SetFolder(T2840GetRollbackFolder());
    g_pWaitingRun = this;
    CHfcWriteLock::SetWaitingHook(&SayWaiting);
}

// Has to agree with the options that call value in Parse. One missing here would still work as
// --opt x but be refused as --opt=x.
bool CT2840CliRun::TakesValue(const std::string& option) {
    return option == "--bank" || option == "--midi-in" || option == "--midi-out" || option == "--kind" ||
           option == "--beats" || option == "--tempo";
}

int CT2840CliRun::Usage(const char* synopsis, const std::string& problem) {
    if (!problem.empty())
        std::fprintf(m_pErr, "zq7-cli %s: %s\n", m_sCommand.c_str(), EfPrintableText(problem).c_str());
    std::fprintf(m_pErr, "Usage: zq7-cli %s %s\nTry 'zq7-cli %s --help'.\n", m_sCommand.c_str(), synopsis,
                 m_sCommand.c_str());
    return 2;
}

int CT2840CliRun::Help(const char* synopsis, const char* text) {
    std::fprintf(m_pOut, "Usage: zq7-cli %s %s\n%s", m_sCommand.c_str(), synopsis, text);
    std::fputs(
        "\nOptions of every command:\n"
        "  --midi-in NAME   the MIDI input to hear the unit on (else the editor's preferences)\n"
        "  --midi-out NAME  the MIDI output to reach the unit by (else the editor's preferences)\n"
        "  --quiet          no progress bar\n"
        "  -h, --help       this help\n",
        m_pOut);
    return 0;
}

// For use after a success or when a better reason is at hand, as Fail would report the oldest
// message still waiting.
void CT2840CliRun::ForgetMessages() {
    if (m_pDialogs) m_pDialogs->TakeMessages();
}

bool CT2840CliRun::StopAsked() {
    return T2840CliStopSignal() != 0;
}

int CT2840CliRun::Stopped() {
    if (m_pDialogs) m_pDialogs->EndProgress();
    std::fprintf(m_pErr, "zq7-cli %s: stopped\n", m_sCommand.c_str());
    return T2840CliStopStatus();
}

int CT2840CliRun::Fail(const std::string& subject, const char* fallback) {
    // A stop can make the work under way fail too, so it is reported as a stop and not as that
    // failure.
    if (StopAsked()) return Stopped();
    std::vector<std::string> messages;
    if (m_pDialogs) {
        m_pDialogs->EndProgress();
        messages = m_pDialogs->TakeMessages();
    }
    // The first thing the editor said is the cause; what follows it are its consequences.
    std::string reason = messages.empty() ? fallback : messages.front();
    // One line: the message box's lines run on.
    for (char& c : reason)
        if (c == '\n') c = ' ';
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    Say(subject.empty() ? reason : subject + ": " + reason);
    return 1;
}

namespace {

// Why path can't be opened for reading as a file, in the system's words; empty when it can, and for
// the standard input, read whole before anything looked at it.
std::string WhyUnreadable(const std::string& path) {
    if (path == "-") return "";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    // These are told by type, before open is tried: opening a FIFO for reading would block until a
    // writer comes.
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
    if (S_ISSOCK(st.st_mode)) return "it is a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::strerror(errno);
    close(descriptor);
    return "";
}

}  // namespace

int CT2840CliRun::FailToRead(const std::string& path, const char* fallback) {
    if (StopAsked()) return Stopped();
    // The text of the general open failure, its key being the exception's code plus 1.
    const std::string opened = CT2840MessageBox::GetMessageText(CT2840FileException::kOpenFailed + 1);
    const std::vector<std::string> messages =
        m_pDialogs ? m_pDialogs->TakeMessages() : std::vector<std::string>();
    // The system is asked only when the editor said nothing or said that general text first; a
    // more exact message stands.
    const std::string why = messages.empty() || messages.front() == opened ? WhyUnreadable(path) : "";
    if (why.empty()) {
        // Given back, for Fail to say as it would have.
        if (m_pDialogs)
            for (const std::string& message : messages) m_pDialogs->NoteMessage(message);
        return Fail(path, fallback);
    }
    // The messages taken above are not given back here, so the general text does not turn up in a
    // later failure.
    if (m_pDialogs) m_pDialogs->EndProgress();
    Say(path + ": could not be read: " + why);
    return 1;
}

void CT2840CliRun::Say(const std::string& line) {
    if (m_pDialogs) m_pDialogs->EndProgress();
    std::fprintf(m_pErr, "zq7-cli %s: %s\n", m_sCommand.c_str(), EfPrintableText(line).c_str());
}

char T2840CliBankLetter(int bank) {
    return static_cast<char>('A' + bank);
}

std::string T2840CliExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: /a.b/c has no extension, nor has "x.". A
    // leading dot counts, so ".wav" gives wav.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 >= path.size())
        return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string T2840CliJsonString(const std::string& text) {
    std::string q = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // Length 0 marks a byte that starts no valid sequence. It alone is replaced and stepped
        // over, so the text after it is kept.
        const size_t length = EfUtf8SequenceLength(text, at);
        if (length == 0) {
            q += "\xEF\xBF\xBD";  // U+FFFD
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            q += '\\';
            q += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            q += escaped;
        } else {
            q.append(text, at, length);
        }
        at += length;
    }
    return q + "\"";
}
