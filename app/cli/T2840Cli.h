#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The commands of the command-line program. Each takes its arguments (after the command's name),
// writes its results to out and everything else to err, and answers the exit status: 0 done,
// 1 failed, 2 a usage error, 128 + the signal's number when a stop was asked for. They run on the
// backends installed (the program's own, or a test's) and call the editor's own operations.
using T2840CliCommand = int (*)(const std::vector<std::string>& args, FILE* out, FILE* err);

int T2840CliPorts(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliReceive(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliTransmit(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliInfo(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliExport(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliImport(const std::vector<std::string>& args, FILE* out, FILE* err);
int T2840CliConvert(const std::vector<std::string>& args, FILE* out, FILE* err);

struct tagT2840CliCommandEntry {
    const char* name;
    T2840CliCommand run;
    const char* synopsis;  // the arguments, after the name
    const char* summary;   // one line of what it does
};
// The commands, in the order --help lists them; ends with a null name.
extern const tagT2840CliCommandEntry g_aT2840CliCommands[];

// The program's help and its version line.
void T2840CliPrintHelp(FILE* out);
void T2840CliPrintVersion(FILE* out);
// The command of that name, or null.
const tagT2840CliCommandEntry* T2840FindCliCommand(const std::string& name);

// What a command line asks for: the program's help or version, a command, a command that is not
// one, or nothing (no command given).
enum class ET2840CliInvocation { kUsage, kHelp, kVersion, kCommand, kUnknown };
struct tagT2840CliInvocation {
    ET2840CliInvocation what = ET2840CliInvocation::kUsage;
    const tagT2840CliCommandEntry* command = nullptr;
    std::string name;               // the command's name as given
    std::vector<std::string> args;  // its arguments, the options before its name first
    std::string problem;            // what is wrong with a usage error, when more than no command
};
// Reads the program's arguments (after its name): options before the command's name go to the
// command (-h, --help, -V and --version there are the program's own), and help COMMAND is the
// command's --help.
tagT2840CliInvocation T2840ParseCliInvocation(const std::vector<std::string>& arguments);
