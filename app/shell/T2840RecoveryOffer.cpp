/*
 * Builds the recovery question and turns the alert's answer into an EAnswer. Ask gets its wording
 * from Text, which fills the message with the title, date and time.
 */
#include "app/shell/T2840RecoveryOffer.h"

#include <ctime>

#include "app/screens/T2840MessageBox.h"
#include "framework/ui/EfAlert.h"

std::string CT2840RecoveryOffer::Text(const std::string& title, int64_t time) {
    const std::time_t when = static_cast<std::time_t>(time);
    std::tm local{};
    char date[32] = "", clock[16] = "";
    // If the time can't be converted, both strings stay empty and the question is still built.
    if (localtime_r(&when, &local)) {
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        std::strftime(clock, sizeof clock, "%H:%M", &local);
    }
    // A title is a file's name; a long one is cut as the save question cuts it.
    return CT2840MessageBox::GetMessageText(CT2840MessageBox::kKeyRecoveryOffer,
                                            {title.substr(0, 255), date, clock});
}

CT2840RecoveryOffer::EAnswer CT2840RecoveryOffer::Ask(const std::string& title, int64_t time,
                                                      CHfcWindow* parent) {
    const std::string text = Text(title, time);
    // Discard is returned solely for the alternate answer; whatever isn't the default or alternate
    // counts as Later, so no copy is given up by accident.
    switch (CEfAlert::Question("ZQ7+ Editor", text.c_str(), "Recover", "Later", "Discard", parent)) {
        case CEfAlert::kAnswerDefault:
            return EAnswer::kRecover;
        case CEfAlert::kAnswerAlternate:
            return EAnswer::kDiscard;
        default:
            return EAnswer::kLater;
    }
}
