#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CT2840CliDialogBackend;

// The options a command may take, as parsed from its arguments.
struct tagT2840CliOptions {
    std::vector<std::string> positional;
    int bank = -1;  // 0-3 for --bank A-D
    bool memories = false;
    bool global = false;
    bool quiet = false;
    bool json = false;
    bool find = false;
    bool noWait = false;
    std::string kind;  // --kind: what - as the file to write is
    bool help = false;
    // What an import sets in each bank it fills, as the page's controls set it.
    bool oneShot = false;
    int beats = 0;       // 1, 2, 4, 8 or 16; 0 when not given
    double tempo = 0.0;  // 20 to 300 BPM; 0 when not given
    std::string midiIn;
    std::string midiOut;
};

// What one run of a command shares: its streams, its options, and the program's dialogs and
// error display set up so that whatever the editor's code would show reaches err.
class CT2840CliRun {
public:
    CT2840CliRun(const char* command, FILE* out, FILE* err);
    ~CT2840CliRun();
    CT2840CliRun(const CT2840CliRun&) = delete;
    CT2840CliRun& operator=(const CT2840CliRun&) = delete;

    // Parses the arguments, then, when they are sound, sets the run up: allowed lists the options
    // the command takes beside those of every command ("--bank", "--memories", "--global",
    // "--json", "--find", "--no-wait", "--kind"). False (the usage error said, nothing set up) for an option
    // not allowed, a missing value or a bank outside A-D.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& allowed);
    const tagT2840CliOptions& Options() const { return m_mOptions; }

    // The options that take a value, as the next argument or after '='.
    static bool TakesValue(const std::string& option);

    // Says a usage error and answers 2.
    int Usage(const char* synopsis, const std::string& problem);
    // Prints the command's help and answers 0.
    int Help(const char* synopsis, const char* text);
    // Says one failure line: the subject (a file or port) and the reason the editor showed, or
    // fallback when it showed none; answers 1, or the stop's status when a stop was asked for.
    int Fail(const std::string& subject, const char* fallback);
    // Says one line of the command on err, "zq7-cli COMMAND: line", its control characters and
    // bytes that are not UTF-8 written as \xNN (a name can neither move the terminal nor make a
    // line of its own).
    void Say(const std::string& line);
    // Fail for a file that could not be read: where the editor could only say that it could not
    // be opened, the reason is the system's (missing, a folder, a FIFO, not allowed).
    int FailToRead(const std::string& path, const char* fallback);
    // Says a stop and answers its status.
    int Stopped();
    // True when a stop was asked for.
    static bool StopAsked();
    // Drops the texts the editor showed meanwhile (after a step that went right).
    void ForgetMessages();

    FILE* Out() const { return m_pOut; }
    FILE* Err() const { return m_pErr; }

private:
    // Reads the arguments into the options and nothing else; false with the usage error said.
    bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& allowed);
    // Installs the run's dialogs (to err, a bar on a terminal unless quiet), the display of a
    // caught error as a message for the failure line, and the stop of a save by a stop signal.
    void Install();

    std::string m_sCommand;
    FILE* m_pOut;
    FILE* m_pErr;
    tagT2840CliOptions m_mOptions;
    CT2840CliDialogBackend* m_pDialogs = nullptr;
};

// The bank letter of a bank 0-3.
char T2840CliBankLetter(int bank);
// A text as a JSON string, quotes included; each byte that is not part of well-formed UTF-8
// becomes U+FFFD, so that every line is JSON a parser takes.
std::string T2840CliJsonString(const std::string& text);
// The kind of a file by its extension ("q7a", "zqa", ...), lower case; empty without one.
std::string T2840CliExtension(const std::string& path);
