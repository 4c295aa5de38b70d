#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/audio/OversamplingFilterCoeffs.h"

// A block of floats from aligned_alloc (so that the vector kernels can load it whole), freed with free.
struct FsFloatBlockFree {
    void operator()(float* p) const { std::free(p); }
};
using FsFloatBlock = std::unique_ptr<float[], FsFloatBlockFree>;

// The converter's working memory: the phase tables, one ring of recent input per channel and the
// streaming state shared by the channels.
struct FsConverterRam {
    static constexpr uint32_t kMaxTables = 512;
    static constexpr uint32_t kMaxChannels = 8;
    static constexpr uint32_t kRingLength = 1024;

    float* pTable[kMaxTables];  // phase tables of T taps each, null when absent
    float* pRing[kMaxChannels];
    uint32_t uChannels;
    uint32_t uWriteIndex;
    uint32_t uPhaseCarry;  // the next output's position on the L-fold grid, from the next block's start
    uint32_t uRingMask;
    uint32_t uTaps;
    uint32_t uUp;
    uint32_t uDown;
    FsFloatBlock pTableBlock;   // the storage behind pTable
    FsFloatBlock pRingBlock;    // the storage behind pRing
    FsFloatBlock pLaneScratch;  // input rows laid out for the vector kernels
    uint32_t uLaneScratchRows;
};

// Changes the rate of up to eight channels of float audio by L / M with a polyphase FIR: the input
// is in effect raised to L times its rate, low-passed and taken every M-th point. Blocks of any
// size may follow one another; the state carries over. Mode 0 is the scalar sum that the program
// uses (computed by a vector kernel where the processor has one, with bit-identical results);
// modes 1 and 2 run a four-wide sum under a modified floating-point control word.
class CFsConverter {
public:
    // Kernels for mode 0, all giving the same sums: the plain loop and vector widths of 4, 8, 16.
    enum { kSimdPlain = 0, kSimdSse2 = 1, kSimdAvx = 2, kSimdAvx512 = 3 };

    CFsConverter(int channels, int mode);
    virtual ~CFsConverter();
    CFsConverter(const CFsConverter&) = delete;
    CFsConverter& operator=(const CFsConverter&) = delete;

    virtual void SetSideLobeAttenuation(double dB);
    virtual void SetBesselFunctionLength(int terms);
    // N taps on the L-fold grid, input rate fs, cut-off fc in Hz, up L (at most 511), down M.
    // Refuses (false, previous setting kept) what would divide by zero, never advance, or need more
    // taps per phase than a ring holds.
    virtual bool SetFilterCoeffs(int taps, int rate, int cutoff, int up, int down);
    // Consumes frames input frames of every channel and answers the output frames per channel.
    virtual int Process(float** in, float** out, int frames);
    virtual void Reset();
    virtual double GetDelayOffsetSeconds() const;
    virtual int32_t GetDelayOffsetSamples() const;
    virtual int ProcessSSE(float** in, float** out, int frames, unsigned int control);

    // The mode 0 kernel in use; the best one the processor offers is chosen at construction.
    int GetSimdLevel() const { return m_iSimdLevel; }
    // False (nothing changed) for a level this processor cannot run.
    bool SetSimdLevel(int level);
    static bool IsSimdLevelSupported(int level);

    bool HasTables() const { return m_pRam && m_pRam->pTable[0] != nullptr; }
    int32_t GetTapsPerPhase() const { return m_pRam ? static_cast<int32_t>(m_pRam->uTaps) : 0; }
    int32_t GetUpFactor() const { return m_pRam ? static_cast<int32_t>(m_pRam->uUp) : 0; }
    const float* GetPhaseTable(int phase) const;
    const COversamplingFilterCoeffs& GetCoeffs() const { return m_mCoeffs; }

protected:
    // The number of outputs a block of frames gives from the current phase carry.
    uint64_t CountOutputs(int frames, uint64_t up, uint64_t down) const;
    // Tables, buffers, and a block whose output count fits an int.
    bool CanProcess(float** in, float** out, int frames) const;
    // The scalar schedule: inputs enter each channel's ring as the position on the up-fold grid
    // passes them; every down-th point is an output, dot(ring, newest index, position past the
    // newest input). Every channel starts from the same state; the state is kept for the next block.
    template <class Dot>
    int RunSchedule(float** in, float** out, int frames, uint64_t up, uint64_t down, Dot dot);
    void FreeTables();
    std::unique_ptr<FsConverterRam> m_pRam;

private:
    int ProcessPlain(float** in, float** out, int frames);
    int ProcessVector(float** in, float** out, int frames);

    int32_t m_iMode;
    COversamplingFilterCoeffs m_mCoeffs;
    int32_t m_iSimdLevel = kSimdPlain;
};

// The plain sum of the newest taps of a ring (newest first) with a table.
float DotPlain(const float* ring, uint32_t index, const float* table, uint32_t taps);

template <class Dot>
int CFsConverter::RunSchedule(float** in, float** out, int frames, uint64_t up, uint64_t down, Dot dot) {
    FsConverterRam& ram = *m_pRam;
    const uint32_t mask = ram.uRingMask;
    const uint64_t U = uint64_t(frames) * up, nOut = CountOutputs(frames, up, down);
    for (uint32_t c = 0; c < ram.uChannels; ++c) {
        const float* x = in[c];
        float* dst = out[c];
        float* ring = ram.pRing[c];
        uint64_t t = ram.uPhaseCarry, u = 0;
        uint32_t index = ram.uWriteIndex;
        while (t < U) {
            while (u <= t) {
                ring[++index & mask] = *x++;
                u += up;
            }
            *dst++ = dot(ring, index, t - (u - up));
            t += down;
        }
        while (u < U) {
            ring[++index & mask] = *x++;
            u += up;
        }
    }
    ram.uPhaseCarry = static_cast<uint32_t>(ram.uPhaseCarry + nOut * down - U);
    ram.uWriteIndex += static_cast<uint32_t>(frames);
    return static_cast<int>(nOut);
}
