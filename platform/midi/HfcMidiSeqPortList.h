#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Capability bits of a sequencer port, numbered as the sequencer numbers them (the backend checks
// that they agree).
enum : uint32_t {
    kHfcSeqCapRead = 1u << 0,
    kHfcSeqCapWrite = 1u << 1,
    kHfcSeqCapSubsRead = 1u << 5,
    kHfcSeqCapSubsWrite = 1u << 6,
    kHfcSeqCapNoExport = 1u << 7,
};

// The sequencer's own client, whose ports (timer, announcements) are never offered.
inline constexpr int32_t kHfcSeqSystemClient = 0;

// One port of the sequencer as the backend found it.
struct tagHfcMidiSeqPort {
    int32_t iClient = 0;
    int32_t iPort = 0;
    std::string sClientName;
    std::string sPortName;
    uint32_t uCapability = 0;
    int32_t iPid = -1;  // the owning process, -1 for a kernel client
};

// The sources and destinations offered to the program, in the order of client and port number:
// the readable and writable ports of the other clients, leaving out the System client and every
// client of this process, so that the program's own clients (a port scan makes one per endpoint)
// never shift the positions of the endpoints the user chose.
class CHfcMidiSeqPortList {
public:
    CHfcMidiSeqPortList() = default;
    virtual ~CHfcMidiSeqPortList() = default;

    void Build(std::vector<tagHfcMidiSeqPort> ports, int32_t ownPid, int32_t ownClient);

    int GetNumSources() const { return static_cast<int>(m_aSources.size()); }
    int GetNumDestinations() const { return static_cast<int>(m_aDestinations.size()); }
    // Null when there is none at that position.
    const tagHfcMidiSeqPort* GetSource(int index) const;
    const tagHfcMidiSeqPort* GetDestination(int index) const;

private:
    std::vector<tagHfcMidiSeqPort> m_aSources;
    std::vector<tagHfcMidiSeqPort> m_aDestinations;
};
