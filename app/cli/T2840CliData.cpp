/*
 * Gives the four kinds of data one set of operations, so that a command can open, save, receive or
 * send any of them without knowing which it holds. The constructor makes one object, chosen by the
 * kind, and leaves the other three pointers null. Open, Save, Receive and Transmit look up the
 * kind's row in a table and pass the holder to a function there, which takes out that object. The
 * accessors at the end show a whole document and a single object through the same indexes, so
 * callers ask for the counts first.
 */
#include "app/cli/T2840CliData.h"

#include "app/cli/T2840CliRun.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "framework/data/EfFileIO.h"

namespace {

constexpr int kBanks = 4;
constexpr int kMemories = 8;

// How each of the four is kept in a file and moved to and from the unit, in ET2840CliWhat's order.
struct tagWhatEntry {
    const char* extension;
    // Among the rows only the bank's fills imported; the other three leave it as it was.
    bool (*open)(const CT2840CliData& data, const std::string& path, tagT2840CliImported* imported);
    bool (*save)(const CT2840CliData& data, const std::string& path);
    // The bank matters to the single-bank row alone, for transfers both ways; the other rows
    // ignore it.
    bool (*receive)(CT2840MidiManager& manager, const CT2840CliData& data, int bank);
    bool (*transmit)(CT2840MidiManager& manager, const CT2840CliData& data, int bank);
};

// The caller names IO and the compiler deduces T from the target. The IO object lives for one
// call, and a result other than kResultDone becomes false.
template <class IO, class T>
bool OpenWith(T* target, const std::string& path) {
    IO io;
    return io.SpecifiedFileOpen(target, path.c_str()) == CEfFileIO::kResultDone;
}

template <class IO, class T>
bool SaveWith(T* target, const std::string& path) {
    IO io;
    return io.SpecifiedFileSave(target, path.c_str()) == CEfFileIO::kResultDone;
}

const tagWhatEntry kWhats[] = {
    {"q7s",
     [](const CT2840CliData& d, const std::string& path, tagT2840CliImported* imported) {
         // A bank is read by the sample importer instead of a data IO class, which is how imported
         // learns whether the file was cut and how long it was.
         return T2840CliImportSample(d.Sample(), path, imported);
     },
     [](const CT2840CliData& d, const std::string& path) {
         return T2840CliExportSample(d.Sample(), ET2840CliExportKind::kSample, path);
     },
     [](CT2840MidiManager& m, const CT2840CliData& d, int bank) {
         return m.ReceiveSampleData(bank, d.Sample());
     },
     [](CT2840MidiManager& m, const CT2840CliData& d, int bank) {
         return m.DumpSampleData(bank, d.Sample());
     }},
    {"q7p",
     [](const CT2840CliData& d, const std::string& path, tagT2840CliImported*) {
         return OpenWith<CT2840ProgramMemoryDataIO>(d.Memories(), path);
     },
     [](const CT2840CliData& d, const std::string& path) {
         return SaveWith<CT2840ProgramMemoryDataIO>(d.Memories(), path);
     },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.ReceiveProgramSet(d.Memories()); },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.DumpProgramSet(d.Memories()); }},
    {"q7g",
     [](const CT2840CliData& d, const std::string& path, tagT2840CliImported*) {
         return OpenWith<CT2840GlobalDataIO>(d.Global(), path);
     },
     [](const CT2840CliData& d, const std::string& path) {
         return SaveWith<CT2840GlobalDataIO>(d.Global(), path);
     },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.ReceiveGlobalData(d.Global()); },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.DumpGlobalData(d.Global()); }},
    {"q7a",
     [](const CT2840CliData& d, const std::string& path, tagT2840CliImported*) {
         return T2840CliOpenDocument(d.Document(), path);
     },
     [](const CT2840CliData& d, const std::string& path) { return T2840CliSaveDocument(d.Document(), path); },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.ReceiveAllData(d.Document()); },
     [](CT2840MidiManager& m, const CT2840CliData& d, int) { return m.DumpAllData(d.Document()); }},
};

// The enum's value is the row's index: kGlobal is 2 and finds the "q7g" row. A new kind needs its
// row at the matching place, or the later kinds get another's functions.
const tagWhatEntry& EntryOf(ET2840CliWhat what) {
    return kWhats[static_cast<int>(what)];
}

}  // namespace

// The first match wins when several options are set. Bank 0 is a real bank, so the test is for
// zero or more, and a negative number means that no bank was named.
ET2840CliWhat T2840CliWhatOf(const tagT2840CliOptions& options) {
    if (options.bank >= 0) return ET2840CliWhat::kBank;
    if (options.memories) return ET2840CliWhat::kMemories;
    if (options.global) return ET2840CliWhat::kGlobal;
    return ET2840CliWhat::kAllData;
}

const char* T2840CliExtensionOf(ET2840CliWhat what) {
    return EntryOf(what).extension;
}

// A document that a load replaces whole starts empty: without File New's cleared banks, whose
// memory the load would only give back.
CT2840CliData::CT2840CliData(ET2840CliWhat what, int bank)
    : m_eWhat(what),
      m_iBank(bank),
      m_pSample(what == ET2840CliWhat::kBank ? std::make_unique<CT2840SampleData>() : nullptr),
      m_pMemories(what == ET2840CliWhat::kMemories ? std::make_unique<CT2840ProgramMemorySet>() : nullptr),
      m_pGlobal(what == ET2840CliWhat::kGlobal ? std::make_unique<CT2840GlobalData>() : nullptr),
      m_pDocument(what == ET2840CliWhat::kAllData ? std::make_unique<CT2840AllData>() : nullptr) {}

// Defined here, where the held classes are complete; the header only declares them, and unique_ptr
// needs the full type to delete its object.
CT2840CliData::~CT2840CliData() = default;

bool CT2840CliData::Open(const std::string& path, tagT2840CliImported* imported) {
    return EntryOf(m_eWhat).open(*this, path, imported);
}

bool CT2840CliData::Save(const std::string& path) {
    return EntryOf(m_eWhat).save(*this, path);
}

// The bank goes to the manager as the constructor got it, so a holder of one bank needs a real
// number there before a transfer, not the default -1.
bool CT2840CliData::Receive(CT2840MidiManager& manager) {
    return EntryOf(m_eWhat).receive(manager, *this, m_iBank);
}

bool CT2840CliData::Transmit(CT2840MidiManager& manager) {
    return EntryOf(m_eWhat).transmit(manager, *this, m_iBank);
}

// A document has four banks and a bank holder one; memories or global data alone have none, so a
// loop over the banks does nothing.
int CT2840CliData::NumBanks() const {
    return m_pDocument ? kBanks : m_pSample ? 1 : 0;
}

// In a document the index is itself the unit's bank. A single bank sits at index 0 but may stand
// for bank 2, say, so the stored number is given.
int CT2840CliData::BankNumber(int index) const {
    return m_pDocument ? index : m_iBank;
}

// The index is passed on as it is for a document and ignored for a single bank. The pointer stays
// owned by this object or its document.
CT2840SampleData* CT2840CliData::Bank(int index) const {
    return m_pDocument ? m_pDocument->GetSampleData(index) : m_pSample.get();
}

int CT2840CliData::NumMemories() const {
    return m_pDocument || m_pMemories ? kMemories : 0;
}

// Call it only when NumMemories is above zero: without a document the memory set is used directly,
// and a holder of a bank or of global data has none.
CT2840ProgramMemoryData* CT2840CliData::Memory(int index) const {
    return m_pDocument ? m_pDocument->GetProgramMemoryData(index) : m_pMemories->GetProgramMemory(index);
}

CT2840GlobalData* CT2840CliData::Global() const {
    return m_pDocument ? m_pDocument->GetGlobalData() : m_pGlobal.get();
}
