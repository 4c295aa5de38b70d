/*
 * Turns a raw port scan into two lists indexed by position: Build replaces both, and the getters
 * check the index and lend pointers that last until the next Build.
 */
#include "platform/midi/HfcMidiSeqPortList.h"

#include <algorithm>

void CHfcMidiSeqPortList::Build(std::vector<tagHfcMidiSeqPort> ports, int32_t ownPid, int32_t ownClient) {
    m_aSources.clear();
    m_aDestinations.clear();
    // Sorted before filtering, so a position doesn't depend on the order of the scan.
    std::sort(ports.begin(), ports.end(), [](const tagHfcMidiSeqPort& a, const tagHfcMidiSeqPort& b) {
        return a.iClient != b.iClient ? a.iClient < b.iClient : a.iPort < b.iPort;
    });
    constexpr uint32_t kReadable = kHfcSeqCapRead | kHfcSeqCapSubsRead;
    constexpr uint32_t kWritable = kHfcSeqCapWrite | kHfcSeqCapSubsWrite;
    for (tagHfcMidiSeqPort& p : ports) {
        if (p.iClient == kHfcSeqSystemClient || p.iClient == ownClient) continue;
        if (ownPid > 0 && p.iPid == ownPid) continue;
        if (p.uCapability & kHfcSeqCapNoExport) continue;
        // Both bits are required; a port that has all four goes into both lists.
        if ((p.uCapability & kReadable) == kReadable) m_aSources.push_back(p);
        if ((p.uCapability & kWritable) == kWritable) m_aDestinations.push_back(p);
    }
}

const tagHfcMidiSeqPort* CHfcMidiSeqPortList::GetSource(int index) const {
    return index >= 0 && index < GetNumSources() ? &m_aSources[index] : nullptr;
}

const tagHfcMidiSeqPort* CHfcMidiSeqPortList::GetDestination(int index) const {
    return index >= 0 && index < GetNumDestinations() ? &m_aDestinations[index] : nullptr;
}
