#pragma once

#include <string>

// The localized text of a key from "Messages.txt" in the resources folder: one "key = text" per
// line, UTF-8, "\n" in a text for a line break and "\\" for a backslash; empty lines and lines
// starting with '#' are skipped. False when the file or the key is missing.
bool HfcCopyLocalizedString(const char* key, std::string* text);

// The same over the contents of such a file.
bool HfcFindLocalizedString(const std::string& contents, const char* key, std::string* text);
