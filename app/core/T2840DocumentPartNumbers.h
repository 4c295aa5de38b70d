#pragma once

#include <cstdint>

// The parts of the document by number: the banks 0-3, the program memories 4-11, the global data
// 12. A set of parts is a mask of their bits, 1 << number.
struct tagT2840Part {
    enum { kNumBanks = 4, kNumMemories = 8 };
    enum { kFirstMemory = kNumBanks, kGlobal = kFirstMemory + kNumMemories, kCount = kGlobal + 1 };

    static constexpr uint32_t Bank(int bank) { return 1u << bank; }
    static constexpr uint32_t Memory(int memory) { return 1u << (kFirstMemory + memory); }
    static constexpr uint32_t kBanks = (1u << kNumBanks) - 1;
    static constexpr uint32_t kMemories = ((1u << kNumMemories) - 1) << kFirstMemory;
    static constexpr uint32_t kGlobalBlock = 1u << kGlobal;
    static constexpr uint32_t kAll = (1u << kCount) - 1;
};

// What a change of the document touched, as the code that made it knows: the parts, and of the
// banks among them those whose audio may have changed (the others changed only their play
// settings). A change that can't say touched All(), and has the whole document compared.
struct tagT2840Touched {
    uint32_t parts = 0;
    uint32_t audio = 0;  // banks' bits, among parts

    static constexpr tagT2840Touched All() { return {tagT2840Part::kAll, tagT2840Part::kBanks}; }
    // A bank's audio and its settings.
    static constexpr tagT2840Touched Bank(int bank) {
        return {tagT2840Part::Bank(bank), tagT2840Part::Bank(bank)};
    }
    static constexpr tagT2840Touched BankSettings(int bank) { return {tagT2840Part::Bank(bank), 0}; }
    static constexpr tagT2840Touched Memory(int memory) { return {tagT2840Part::Memory(memory), 0}; }
    static constexpr tagT2840Touched Memories() { return {tagT2840Part::kMemories, 0}; }
    static constexpr tagT2840Touched Global() { return {tagT2840Part::kGlobalBlock, 0}; }

    constexpr tagT2840Touched operator|(const tagT2840Touched& other) const {
        return {parts | other.parts, audio | other.audio};
    }
};
