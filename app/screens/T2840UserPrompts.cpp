/*
 * Hands the data code captureless callbacks that each build their message box when called, so the
 * dialog parent is looked up at that moment rather than at installation.
 */
#include "app/screens/T2840UserPrompts.h"

#include "app/core/T2840HostAccess.h"
#include "app/data/T2840DataProgress.h"
#include "app/data/T2840FileIO.h"
#include "app/midi/T2840DataProgressWindow.h"
#include "app/screens/T2840MessageBox.h"

void T2840InstallUserPrompts() {
    CT2840MessageBox::InstallExceptionDisplay();
    CT2840FileIO::tagQuestions questions;
    questions.pfnTellWriteDamaged = [] {
        CT2840MessageBox box;
        box.Execute(CT2840MessageBox::kKeyFileWriteDamaged, CT2840MessageBox::kStyleCaution,
                    T2840GetDialogParent());
    };
    questions.pfnConfirmSaveOverChangedFile = [] {
        CT2840MessageBox box;
        // Just the Yes answer confirms the save; any other result of the box counts as a refusal.
        return box.Execute(CT2840MessageBox::kKeyFileChangedOnDisk, CT2840MessageBox::kStyleConfirmation,
                           T2840GetDialogParent()) == CT2840MessageBox::kAnswerYes;
    };
    CT2840FileIO::SetQuestions(questions);
    CT2840DataProgress::SetWindowMaker(T2840MakeDataProgressWindow);
}
