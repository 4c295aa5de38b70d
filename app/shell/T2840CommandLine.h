#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The options the program answers before it starts anything: "-h" or "--help" prints the usage,
// "--version" the version, both on out; any other option (an argument starting with "-" before a
// "--") is an error, told on err with the usage. The first option that ends the program decides.
// Answers the exit status (0, or 2 for the error), or -1 when the program is to start.
int T2840AnswerCommandLine(const std::vector<std::string>& arguments, FILE* out, FILE* err);
