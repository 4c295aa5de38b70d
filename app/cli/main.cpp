// The command-line program's entry point: parses the command's name and dispatches to it, then
// checks that its output reached where it was sent.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliOutput.h"
#include "app/cli/T2840CliStop.h"
#include "framework/core/EfText.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcMemory.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/core/HfcUtil.h"

namespace {

int RunInvocation(const tagT2840CliInvocation& invocation, FILE* out) {
    switch (invocation.what) {
        case ET2840CliInvocation::kUsage:
            if (invocation.problem.empty()) {
                T2840CliPrintHelp(stderr);
            } else {
                std::fprintf(stderr, "zq7-cli: %s\nTry 'zq7-cli --help'.\n",
                             EfPrintableText(invocation.problem).c_str());
            }
            return 2;
        case ET2840CliInvocation::kHelp:
            T2840CliPrintHelp(out);
            return 0;
        case ET2840CliInvocation::kVersion:
            T2840CliPrintVersion(out);
            return 0;
        case ET2840CliInvocation::kUnknown:
            std::fprintf(stderr, "zq7-cli: no command '%s'\nTry 'zq7-cli --help'.\n",
                         EfPrintableText(invocation.name).c_str());
            return 2;
        case ET2840CliInvocation::kCommand:
            break;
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
    return invocation.command->run(invocation.args, out, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    HfcSetProgramName("zq7-cli");
    CT2840CliOutput output(STDOUT_FILENO);
    int status = RunInvocation(T2840ParseCliInvocation(arguments), output.Stream());
    // A script must learn that its results did not all arrive (a full disk, a closed pipe).
    if (const int error = output.Finish()) {
        std::fprintf(stderr, "zq7-cli: standard output: %s\n", std::strerror(error));
        if (status == 0) status = 1;
    }
    // Of the error stream's own failure only the status can tell.
    if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && status == 0) status = 1;
    return status;
}
