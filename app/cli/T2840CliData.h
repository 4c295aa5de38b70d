#pragma once

#include <memory>
#include <string>

#include "app/cli/T2840CliFileKinds.h"

class CT2840AllData;
class CT2840GlobalData;
class CT2840MidiManager;
class CT2840ProgramMemoryData;
class CT2840ProgramMemorySet;
class CT2840SampleData;
struct tagT2840CliOptions;

// What a command reads, writes, receives or sends: one bank (a .q7s), the eight program memories
// (a .q7p), the global data (a .q7g) or all data (a .q7a).
enum class ET2840CliWhat { kBank, kMemories, kGlobal, kAllData };
// What the options name: --bank, --memories, --global, or without one of them all data.
ET2840CliWhat T2840CliWhatOf(const tagT2840CliOptions& options);
// The extension of its files, lower case: "q7s", "q7p", "q7g" or "q7a".
const char* T2840CliExtensionOf(ET2840CliWhat what);

// One of them, held for a command in a new object of its class, with the editor's own operations
// on it. Each operation is true when done; every failure was shown (to the run's error line).
class CT2840CliData {
public:
    // bank: the unit's bank that a transfer of one bank addresses; -1 for a bank of none.
    explicit CT2840CliData(ET2840CliWhat what, int bank = -1);
    ~CT2840CliData();
    CT2840CliData(const CT2840CliData&) = delete;
    CT2840CliData& operator=(const CT2840CliData&) = delete;

    // Reads the file at path as the editor's Import (a bank), Load or Open does; imported, when
    // given, learns what an import took.
    bool Open(const std::string& path, tagT2840CliImported* imported = nullptr);
    // Writes the file at path as the editor's Export as a sample file (a bank), Save of its page or
    // Save does.
    bool Save(const std::string& path);
    // From the unit, and to it, through the manager.
    bool Receive(CT2840MidiManager& manager);
    bool Transmit(CT2840MidiManager& manager);

    // What it holds, in the order the unit keeps it: its banks, with the unit's bank each stands
    // for (-1 for a bank of none), its program memories and its global data (null without).
    int NumBanks() const;
    int BankNumber(int index) const;
    CT2840SampleData* Bank(int index) const;
    int NumMemories() const;
    CT2840ProgramMemoryData* Memory(int index) const;
    CT2840GlobalData* Global() const;

    // The object of its class; null for the others.
    CT2840SampleData* Sample() const { return m_pSample.get(); }
    CT2840ProgramMemorySet* Memories() const { return m_pMemories.get(); }
    CT2840AllData* Document() const { return m_pDocument.get(); }

private:
    ET2840CliWhat m_eWhat;
    int m_iBank;
    std::unique_ptr<CT2840SampleData> m_pSample;
    std::unique_ptr<CT2840ProgramMemorySet> m_pMemories;
    std::unique_ptr<CT2840GlobalData> m_pGlobal;
    std::unique_ptr<CT2840AllData> m_pDocument;
};
