/*
 * Turns the failures of file operations into messages and guards saves. OnFileError maps the
 * framework's error numbers to an alert, an installed callback or a program error, while
 * SaveGuarded turns a save's false result or its exception into one shown message. The callbacks
 * sit in one file-wide table, whose null entries are skipped.
 */
#include "app/data/T2840FileIO.h"

#include <cstring>
#include <string>

#include "framework/ui/EfAlert.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcFileDialog.h"

namespace {

CT2840FileIO::tagQuestions g_tQuestions;

}  // namespace

void CT2840FileIO::SetQuestions(const tagQuestions& questions) {
    g_tQuestions = questions;
}

const char* CT2840FileIO::ExtensionOf(const char* name) {
    if (!name) return "";
    // The last dot counts: "kit.old.bin" gives "bin", and a name ending in a dot gives an empty
    // text.
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name;
}

bool CT2840FileIO::MatchExtension(const char* name, const char* extension, int count) {
    return StrCompareNCS(ExtensionOf(name), extension, count) == 0;
}

void CT2840FileIO::ShowFileError(int code) {
    CT2840FileException(code).DisplayErrorString();
}

namespace {
constexpr int kAlertStopOk = 0x22;  // OK, the stop icon: as the program's errors are shown
}  // namespace

void CT2840FileIO::OnFileError(int error) {
    if (error == kFileErrorNoReader) {
        const std::string text = "No program reads " + GetErrorPath() + ".";
        CEfAlert().Alert(nullptr, text.c_str(), kAlertStopOk, nullptr);
        return;
    }
    if (error == kFileErrorWriteDamaged) {
        // Not the write error's "left as it was": the old file is gone, the new one incomplete.
        if (g_tQuestions.pfnTellWriteDamaged) g_tQuestions.pfnTellWriteDamaged();
        return;
    }
    // Every error not handled above, other than a write error, is reported as a failed open.
    ShowFileError(error == kFileErrorWrite ? CT2840FileException::kWriteData
                                           : CT2840FileException::kOpenFailed);
}

bool CT2840FileIO::OnConfirmSaveOverChangedFile() {
    return g_tQuestions.pfnConfirmSaveOverChangedFile && g_tQuestions.pfnConfirmSaveOverChangedFile();
}

void CT2840FileIO::ConfigureSave(CHfcFileDialog* dialog, const char* title, const char* defaultName,
                                 const char* extension) {
    dialog->SetTitle(title);
    dialog->SetFilePath(HasFile() ? GetFileName() : defaultName);
    dialog->SetRequiredExtension(extension);
}

bool CT2840FileIO::SaveGuarded(const std::function<bool()>& save, const std::function<bool()>& canceled) {
    try {
        if (save()) return true;
        // Asked only after save returned false; an exception from save is shown without asking.
        if (canceled && canceled()) return false;
        // Thrown inside the try so that the handler below shows it just like an exception from
        // save itself.
        throw CT2840FileException(CT2840FileException::kWriteData);
    } catch (CEfException& e) {
        e.DisplayErrorString();
    } catch (const std::bad_alloc&) {
        ShowFileError(CT2840FileException::kRealloc);
    }
    return false;
}
