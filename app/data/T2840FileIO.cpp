#include "app/data/T2840FileIO.h"

#include <cstring>
#include <string>

#include "app/core/T2840HostState.h"
#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcFileDialog.h"

const char* CT2840FileIO::ExtensionOf(const char* name) {
    if (!name) return "";
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name;
}

bool CT2840FileIO::MatchExtension(const char* name, const char* extension, int count) {
    return StrCompareNCS(ExtensionOf(name), extension, count) == 0;
}

void CT2840FileIO::ShowFileError(int code) {
    CT2840FileException(code).DisplayErrorString();
}

void CT2840FileIO::OnFileError(int error) {
    if (error == kFileErrorWriteDamaged) {
        // Not the write error's "left as it was": the old file is gone, the new one incomplete.
        CT2840HostState* host = GetT2840HostState();
        CT2840MessageBox box;
        box.Execute(CT2840MessageBox::kKeyFileWriteDamaged, CT2840MessageBox::kStyleCaution,
                    host ? host->GetDialogParent() : nullptr);
        return;
    }
    ShowFileError(error == kFileErrorWrite ? CT2840FileException::kWriteData
                                           : CT2840FileException::kOpenFailed);
}

bool CT2840FileIO::OnConfirmSaveOverChangedFile() {
    CT2840HostState* host = GetT2840HostState();
    CT2840MessageBox box;
    return box.Execute(CT2840MessageBox::kKeyFileChangedOnDisk, CT2840MessageBox::kStyleConfirmation,
                       host ? host->GetDialogParent() : nullptr) == 2;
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
        if (canceled && canceled()) return false;
        throw CT2840FileException(CT2840FileException::kWriteData);
    } catch (CEfException& e) {
        e.DisplayErrorString();
    } catch (const std::bad_alloc&) {
        ShowFileError(CT2840FileException::kRealloc);
    }
    return false;
}
