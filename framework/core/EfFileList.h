#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

// The opening of several files given at once (the command line, a drop). Each file that is not
// taken is named once on the standard error with why; an error alert shown for one file of the
// list is not shown again for the others, so a list of files that all fail asks for one OK.
// Lists nest (the innermost is current). Main thread only.
class CEfFileList {
public:
    CEfFileList();
    ~CEfFileList();
    CEfFileList(const CEfFileList&) = delete;
    CEfFileList& operator=(const CEfFileList&) = delete;

    // The file now being opened, named as it was given.
    void Begin(const std::string& name);
    // The file now being opened was taken, or was not: then it is named on the standard error with
    // cause (what the file system says of it) when there is one, else the reason its open gave
    // first (Refuse), else fallback.
    void End(bool taken, const std::string& cause, const std::string& fallback);

    // Why the current list's file is not taken; the first reason given for a file stands. Nothing
    // happens without a list.
    static void Refuse(const std::string& why);
    // Whether an error alert of that message key is to be shown: always outside a list, the first
    // time only within one.
    static bool ShowError(int key);

    // Opens the files of a drop, in order, until one is taken: a file for which refusal answers a
    // reason is left alone with it, one whose open fails leaves the next to be tried, and those
    // after the one taken are left alone; each file not taken is named on the standard error.
    // Answers whether one was taken.
    static bool OpenFirst(const std::vector<std::string>& files,
                          const std::function<const char*(const std::string&)>& refusal,
                          const std::function<bool(const std::string&)>& open);

    // While one lives, no list is current: what runs meanwhile (a question, a save) is no part of
    // the list's opening, and its errors are shown.
    class CAside {
    public:
        CAside();
        ~CAside();
        CAside(const CAside&) = delete;
        CAside& operator=(const CAside&) = delete;

    private:
        CEfFileList* m_pList;
    };

    // What the standard error is told of a file: its name, control characters and bytes that are
    // not UTF-8 written as \xNN so that a name cannot make a line of its own, and why.
    static std::string Line(const std::string& name, const std::string& why);

private:
    CEfFileList* m_pOuter = nullptr;
    std::string m_sName;
    std::string m_sWhy;
    bool m_bOpening = false;
    std::set<int> m_aShownErrors;
};
