/*
 * Holds the command table and turns an argument list into an invocation record, without running
 * the command. The help text and the name lookup walk the same table, so an entry added there
 * reaches both. Parsing gathers the leading options, settles help and version requests, then looks
 * up the name and appends the remaining arguments.
 */
#include "app/cli/T2840Cli.h"

#include "app/cli/T2840CliRun.h"
#include "app/core/T2840Version.h"

// The null name of the last entry ends the loops over this table, so new commands go before it;
// the help lists them in this order.
const tagT2840CliCommandEntry g_aT2840CliCommands[] = {
    {"ports", &T2840CliPorts, "[--find] [--json]", "the MIDI ports, in and out"},
    {"receive", &T2840CliReceive, "OUT [WHAT]", "from the unit into a file"},
    {"transmit", &T2840CliTransmit, "IN [WHAT]", "from a file to the unit"},
    {"info", &T2840CliInfo, "[--json] FILE...", "what each file holds"},
    {"export", &T2840CliExport, "DOC.q7a --bank A OUT", "a bank as .q7s, .wav or .aif"},
    {"import", &T2840CliImport, "AUDIO... --bank A DOC.q7a", "audio into banks of a document"},
    {"convert", &T2840CliConvert, "IN OUT", "an earlier model's file as this model's kind"},
    {nullptr, nullptr, nullptr, nullptr},
};

void T2840CliPrintHelp(FILE* out) {
    std::fputs(
        "Usage: zq7-cli [OPTION]... COMMAND [ARGUMENT]...\n"
        "The ZQ7+ editor's transfers, files, import and export, without a display.\n\n"
        "Commands:\n",
        out);
    for (const tagT2840CliCommandEntry* c = g_aT2840CliCommands; c->name; ++c) {
        // Joined first so that the pair is padded as one 34-character column; a longer pair pushes
        // its summary right instead of being cut.
        const std::string line = std::string(c->name) + " " + c->synopsis;
        std::fprintf(out, "  %-34s %s\n", line.c_str(), c->summary);
    }
    std::fprintf(out, "  %-34s %s\n", "help [COMMAND]", "this help, or the command's");
    std::fputs(
        "\nWHAT is --bank A-D (a .q7s), --memories (a .q7p) or --global (a .q7g); without it all\n"
        "data (a .q7a). Every command takes --midi-in NAME, --midi-out NAME, --quiet and --help.\n"
        "Options may come before the command too, and a value after '=' (--bank=A).\n"
        "  -h, --help     this help\n"
        "  -V, --version  the version\n"
        "Exit status: 0 done, 1 failed, 2 wrong usage, 130 and 143 stopped by SIGINT and SIGTERM.\n",
        out);
}

void T2840CliPrintVersion(FILE* out) {
    std::fprintf(out, "zq7-cli %s\n", T2840GetVersion());
}

const tagT2840CliCommandEntry* T2840FindCliCommand(const std::string& name) {
    for (const tagT2840CliCommandEntry* c = g_aT2840CliCommands; c->name; ++c)
        if (name == c->name) return c;
    return nullptr;
}

tagT2840CliInvocation T2840ParseCliInvocation(const std::vector<std::string>& arguments) {
    tagT2840CliInvocation invocation;
    // The options before the command's name are the command's, as if they came after it.
    size_t i = 0;
    bool help = false;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // "--" ends the options: the command comes after it.
        if (a == "--") {
            ++i;
            break;
        }
        // A lone "-" or a word without a leading dash ends the options and is taken as the
        // command's name.
        if (a.size() < 2 || a[0] != '-') break;
        if (a == "-h" || a == "--help") {
            // --help COMMAND as help COMMAND.
            help = true;
            ++i;
            break;
        }
        if (a == "-V" || a == "--version") {
            invocation.what = ET2840CliInvocation::kVersion;
            if (i + 1 < arguments.size()) {
                invocation.what = ET2840CliInvocation::kUsage;
                invocation.problem = a + " takes nothing after it: '" + arguments[i + 1] + "'";
            }
            return invocation;
        }
        invocation.args.push_back(a);
        // The value moves along with its option, or it would be mistaken for the command's name.
        if (CT2840CliRun::TakesValue(a) && i + 1 < arguments.size())
            invocation.args.push_back(arguments[++i]);
    }
    // No word left to name a command is wrong usage, reported without a problem text; a bare
    // --help passes on to the program's help.
    if (!help && i >= arguments.size()) {
        invocation.what = ET2840CliInvocation::kUsage;
        return invocation;
    }
    std::string name = help ? "help" : arguments[i++];
    // help COMMAND is the command's own help; help help, the program's.
    if (name == "help") {
        if (i >= arguments.size() || arguments[i] == "help") {
            invocation.what = ET2840CliInvocation::kHelp;
            return invocation;
        }
        name = arguments[i];
        // This replaces the options gathered so far, and moving i to the end drops what follows
        // the name: "--quiet help info extra" leaves just --help for info.
        invocation.args = {"--help"};
        i = arguments.size();
    }
    invocation.name = name;
    invocation.command = T2840FindCliCommand(name);
    invocation.what = invocation.command ? ET2840CliInvocation::kCommand : ET2840CliInvocation::kUnknown;
    // Earlier options stay in front: "--quiet ports --json" gives --quiet, then --json. An unknown
    // name keeps its arguments too, with a null command.
    invocation.args.insert(invocation.args.end(), arguments.begin() + long(i), arguments.end());
    return invocation;
}
