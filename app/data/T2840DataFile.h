#pragma once

#include <cstdint>

#include "platform/core/HfcByteOrder.h"

class CHfcFile;

// The container format shared by the editor's data files: a 512-byte file header, then chunks
// ("GLOB", "PROG", "SMPL") that each fill a whole number of 512-byte blocks. Every multi-byte
// number of the format is big-endian.

// The payload checksum: the sum, modulo 65536, of the big-endian 16-bit words of data; an odd last
// byte counts as the high byte of a word.
uint16_t CalcCheckSum(const unsigned char* data, int size);

class CT2840DataFile {
public:
    enum {
        kFileHeaderSize = 512,
        kChunkHeaderSize = 16,
        kBlockBytes = 512,
    };

    // The 16-byte header at the start of every chunk.
    struct tagChunkHeader {
        uint32_t uId;           // four-character code
        uint32_t uPayloadSize;  // bytes of payload after the header
        uint16_t usLength;      // 512-byte blocks of the whole chunk, header included
        uint16_t usCheckSum;    // FF FF where the chunk carries none
    };

    // The file header: magic "ZQ7F", the three chunk counts, FF, the file size, FF bytes.
    static void MakeFileHeader(unsigned char* out512, int globCount, int progCount, int smplCount,
                               uint32_t fileSize);
    // Writes a file header; false when fewer than 512 bytes were written.
    static bool WriteFileHeader(CHfcFile* file, int globCount, int progCount, int smplCount,
                                uint32_t fileSize);
    // Reads a file header into out512 and checks its magic ("ZQ7F" or "ZQ7+"). Throws
    // CT2840FileException: 2 when fewer than 512 bytes were read, 4 for another magic.
    static void ReadFileHeader(CHfcFile* file, unsigned char* out512);
    static bool IsFileMagic(const unsigned char* header);

    static void MakeChunkHeader(unsigned char* out16, const tagChunkHeader& header);
    static tagChunkHeader ParseChunkHeader(const unsigned char* in16);
    // Reads a chunk header; false when fewer than 16 bytes were read.
    static bool ReadChunkHeader(CHfcFile* file, tagChunkHeader* header);
    // True when the chunk's length moves the reader on and holds its header and payload.
    static bool IsChunkLengthSound(const tagChunkHeader& header);
    // The number of 512-byte blocks a chunk with this payload fills.
    static uint16_t GetChunkLength(uint32_t payloadSize);

    // Writes a whole chunk: header, payload and FF fill up to its length. Throws
    // CT2840FileException 3 when a write moves fewer bytes than asked.
    // Writes every byte or throws the write error (code 3).
    static void WriteOrThrow(CHfcFile* file, const void* data, long size);
    static void WriteChunk(CHfcFile* file, uint32_t id, const unsigned char* payload, uint32_t payloadSize,
                           uint16_t checkSum);
    // Writes a chunk of a block with its checksum.
    static void WriteCheckedChunk(CHfcFile* file, uint32_t id, const unsigned char* block, int blockSize);
    // Reads the next chunk, which must have the id, into a zero-filled buffer of blockSize bytes
    // (at most blockSize bytes of its payload) and checks the buffer's checksum; copies the buffer
    // into block only then, and leaves the file at the end of the chunk. Throws
    // CT2840FileException: 2 for a short read or a damaged length, 4 for another id, 6 for a
    // checksum that differs.
    static void LoadCheckedChunk(CHfcFile* file, uint32_t id, unsigned char* block, int blockSize);
};
