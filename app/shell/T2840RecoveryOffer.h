#pragma once

#include <cstdint>
#include <string>

class CHfcWindow;

// The question at the start that offers the unsaved document of an editor that ended without
// saving it: Recover (the default), Discard, or Later (the cancel), in the caution style.
class CT2840RecoveryOffer {
public:
    enum class EAnswer { kRecover, kDiscard, kLater };

    // Names the document by its title and the moment of its copy (seconds since the epoch, shown
    // as the local date and time). Later when the question can't be shown.
    static EAnswer Ask(const std::string& title, int64_t time, CHfcWindow* parent);
    // The question's text.
    static std::string Text(const std::string& title, int64_t time);
};
