#pragma once

#include <cstdint>
#include <string>

#include "platform/core/HfcFile.h"

// What a recovery copy says of itself, in the small text file beside it: the document's file (none
// for an untitled one) and title, when the description was written, the editor that wrote it
// (process and machine), and the identity of the document's file as its last open or save left it,
// so that a Save of the recovered document asks first when another program changed the file.
struct tagT2840RecoveryDescription {
    std::string path;
    std::string title;
    int64_t time = 0;  // seconds since the epoch
    int64_t process = 0;
    std::string host;
    tagHfcFileIdentity identity;

    // The same but for the time.
    bool SaysTheSameAs(const tagT2840RecoveryDescription& other) const;
};

// The description's text: a first line naming it, then one "key = value" a line, each value with
// its backslashes, line breaks and other control bytes escaped so that a name can't break a line.
std::string T2840FormatRecoveryDescription(const tagT2840RecoveryDescription& description);
// The description of a document as this editor holds it now: the document's file (empty for
// none), its title and its file's identity, with the time, the process and the machine.
tagT2840RecoveryDescription T2840DescribeDocument(const std::string& path, const std::string& title,
                                                  const tagHfcFileIdentity& identity);
// Reads what T2840FormatRecoveryDescription wrote; keys it does not know are skipped. False for
// anything else: another first line, a key missing, a value or an escape that does not read.
bool T2840ParseRecoveryDescription(const std::string& text, tagT2840RecoveryDescription* description);
