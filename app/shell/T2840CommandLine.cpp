/*
 * Scans the arguments in order until one decides the outcome; files are passed over here, neither
 * checked nor opened.
 */
#include "app/shell/T2840CommandLine.h"

#include "app/core/T2840Version.h"

namespace {

constexpr const char* kUsage =
    "Usage: zq7-editor [OPTION]... [FILE]...\n"
    "Edit the sample banks, program memories and global data of a ZQ7+ unit, transfer them over\n"
    "MIDI and keep them in files; each FILE is a document to open.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "  --             end of the options: every later argument is a FILE\n";

}  // namespace

int T2840AnswerCommandLine(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
    for (const std::string& argument : arguments) {
        // What follows is not examined even if it starts with a dash, so "-- --help" yields -1.
        if (argument == "--") break;
        // As the application splits them: "-" alone is a file.
        if (argument.size() < 2 || argument[0] != '-') continue;
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, out);
            return 0;
        }
        if (argument == "--version") {
            std::fprintf(out, "zq7-editor %s\n", T2840GetVersion());
            return 0;
        }
        // Order matters: "--help --bad" returns 0 before the bad option is seen, while "--bad
        // --help" ends here with 2.
        std::fprintf(err, "zq7-editor: unknown option '%s'\n%s", argument.c_str(), kUsage);
        return 2;
    }
    // Also reached with no arguments at all.
    return -1;
}
