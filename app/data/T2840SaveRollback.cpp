/*
 * Names the rollback folder and words the notices for files put back after a stopped save.
 */
#include "app/data/T2840SaveRollback.h"

#include "app/data/T2840RecoveryCopy.h"
#include "platform/core/HfcRollbackCopy.h"

std::string T2840GetRollbackFolder() {
    const std::string recovery = CT2840RecoveryCopy::GetDefaultFolder();
    // Swaps the last path part: /a/recovery gives /a/rollback.
    return recovery.substr(0, recovery.rfind('/')) + "/rollback";
}

std::vector<std::string> T2840PutBackStoppedSaves(const char* path) {
    // A folder set earlier is kept; only an empty one gets the default.
    if (CHfcRollbackCopy::GetFolder().empty()) CHfcRollbackCopy::SetFolder(T2840GetRollbackFolder());
    std::vector<std::string> told;
    for (const std::string& file : CHfcRollbackCopy::PutBackLeftCopies(path))
        told.push_back(file +
                       " was being saved when the program stopped; its previous content was put back.");
    return told;
}
