/*
 * Tracks the opening of several files through a stack of lists, linked by m_pOuter with g_pCurrent
 * at the top. Each file passes through Begin, any Refuse calls made while it opens, then End,
 * which prints at most one line for it. Refuse and ShowError are static and find the list through
 * g_pCurrent, so code deep inside an open need not be handed it.
 */
#include "framework/core/EfFileList.h"

#include "framework/core/EfText.h"
#include "platform/core/HfcUtil.h"

namespace {
CEfFileList* g_pCurrent = nullptr;
}  // namespace

CEfFileList::CEfFileList() : m_pOuter(g_pCurrent) {
    g_pCurrent = this;
}

CEfFileList::~CEfFileList() {
    if (g_pCurrent == this) g_pCurrent = m_pOuter;
}

void CEfFileList::Begin(const std::string& name) {
    m_sName = name;
    m_sWhy.clear();
    m_bOpening = true;
}

void CEfFileList::End(bool taken, const std::string& cause, const std::string& fallback) {
    // A second End, or one without Begin, prints nothing.
    if (!m_bOpening) return;
    m_bOpening = false;
    if (taken) return;
    const std::string& why = !cause.empty() ? cause : !m_sWhy.empty() ? m_sWhy : fallback;
    HfcNotice("%s", Line(m_sName, why).c_str());
}

void CEfFileList::Refuse(const std::string& why) {
    if (g_pCurrent && g_pCurrent->m_bOpening && g_pCurrent->m_sWhy.empty()) g_pCurrent->m_sWhy = why;
}

bool CEfFileList::ShowError(int key) {
    if (!g_pCurrent) return true;
    try {
        // insert answers true only for a key not yet in the set; if memory runs out, the alert is
        // shown rather than lost.
        return g_pCurrent->m_aShownErrors.insert(key).second;
    } catch (...) {
        return true;
    }
}

bool CEfFileList::OpenFirst(const std::vector<std::string>& files,
                            const std::function<const char*(const std::string&)>& refusal,
                            const std::function<bool(const std::string&)>& open) {
    CEfFileList list;
    bool taken = false;
    for (const std::string& file : files) {
        list.Begin(file);
        // The loop goes on after a success so that the later files are named too, without calling
        // refusal or open for them.
        if (taken) {
            list.End(false, "left alone: an earlier file of the drop was taken", "");
        } else if (const char* why = refusal(file)) {
            list.End(false, why, "");
        } else {
            taken = open(file);
            list.End(taken, "", "not opened");
        }
    }
    return taken;
}

CEfFileList::CAside::CAside() : m_pList(g_pCurrent) {
    g_pCurrent = nullptr;
}

CEfFileList::CAside::~CAside() {
    g_pCurrent = m_pList;
}

std::string CEfFileList::Line(const std::string& name, const std::string& why) {
    return EfPrintableText(name) + ": " + why;
}
