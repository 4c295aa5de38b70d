// The command-line program's entry point: parses the command's name and dispatches to it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliStop.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcMemory.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/core/HfcUtil.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    HfcSetProgramName("zq7-cli");
    if (arguments.empty()) {
        T2840CliPrintHelp(stderr);
        return 2;
    }
    const std::string& first = arguments[0];
    if (first == "-h" || first == "--help" || first == "help") {
        T2840CliPrintHelp(stdout);
        return 0;
    }
    if (first == "--version") {
        T2840CliPrintVersion(stdout);
        return 0;
    }
    const tagT2840CliCommandEntry* command = T2840FindCliCommand(first);
    if (!command) {
        std::fprintf(stderr, "zq7-cli: no command '%s'\nTry 'zq7-cli --help'.\n", first.c_str());
        return 2;
    }
    // The editor's messages and dialog descriptions are found as the editor finds its resources.
    if (HfcGetResourcesDirectory().empty()) {
        std::string folders;
        for (const std::string& folder : HfcListResourcesFolders())
            folders.append(folders.empty() ? "" : ", ").append(folder);
        std::fprintf(stderr,
                     "zq7-cli: no resources: the editor's resource folder is not in any of the places "
                     "looked in: %s\n",
                     folders.empty() ? "(the program's own folder is unknown)" : folders.c_str());
        return 1;
    }
    // Only what this program reads of them: the messages' texts and the dialogs' descriptions.
    if (!HfcCheckResources({"Messages.txt", "main.ui"})) return 1;
    HfcMapLargeBuffersSeparately();
    T2840CliCatchStopSignals();
    HfcInstallConsoleBackends();
    return command->run(std::vector<std::string>(arguments.begin() + 1, arguments.end()), stdout, stderr);
}
