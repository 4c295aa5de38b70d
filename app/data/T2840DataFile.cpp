/*
 * Frames data as big-endian chunks behind a file header, and checks that framing when it is read
 * back. Saving a block runs from WriteCheckedChunk, which sums it, to WriteChunk, which writes
 * header, payload and fill as whole blocks. LoadCheckedChunk undoes this from the file's current
 * position and leaves the file at the next chunk. That position is the one state carried between
 * calls. Chunk writes and checked loads throw on failure, while WriteFileHeader and
 * ReadChunkHeader answer false.
 */
#include "app/data/T2840DataFile.h"

#include <cstring>
#include <vector>

#include "app/core/T2840Exception.h"
#include "platform/core/HfcFile.h"

// Adds big-endian 16-bit words modulo 65536; an odd last byte counts as a high byte. Bytes 12 34
// 56 (hex) give 0x1234 + 0x5600 = 0x6834. Zeros appended to the data therefore never change the
// sum.
uint16_t CalcCheckSum(const unsigned char* data, int size) {
    if (!data || size <= 0) return 0;
    uint32_t sum = 0;
    int i = 0;
    for (; i + 1 < size; i += 2) sum += HfcGetBE16(data + i);
    if (i < size) sum += static_cast<uint32_t>(data[i]) << 8;
    return static_cast<uint16_t>(sum);
}

void CT2840DataFile::MakeFileHeader(unsigned char* out512, int globCount, int progCount, int smplCount,
                                    uint32_t fileSize) {
    // Filling first leaves byte 7 and everything from byte 12 on at 0xFF.
    std::memset(out512, 0xFF, kFileHeaderSize);
    std::memcpy(out512, "ZQ7F", 4);
    // Each count is cut to one byte; the all-data loader adds these three to learn how many chunks
    // follow, 1 + 8 + 4 = 13.
    out512[4] = static_cast<unsigned char>(globCount);
    out512[5] = static_cast<unsigned char>(progCount);
    out512[6] = static_cast<unsigned char>(smplCount);
    HfcPutBE32(out512 + 8, fileSize);
}

bool CT2840DataFile::WriteFileHeader(CHfcFile* file, int globCount, int progCount, int smplCount,
                                     uint32_t fileSize) {
    unsigned char header[kFileHeaderSize];
    MakeFileHeader(header, globCount, progCount, smplCount, fileSize);
    return file && file->Write(header, kFileHeaderSize) == kFileHeaderSize;
}

bool CT2840DataFile::IsFileMagic(const unsigned char* header) {
    // Two magics are accepted on reading, though MakeFileHeader writes only the first.
    return std::memcmp(header, "ZQ7F", 4) == 0 || std::memcmp(header, "ZQ7+", 4) == 0;
}

void CT2840DataFile::ReadFileHeader(CHfcFile* file, unsigned char* out512) {
    if (!file || file->Read(out512, kFileHeaderSize) != kFileHeaderSize)
        throw CT2840FileException(CT2840FileException::kReadData);
    if (!IsFileMagic(out512)) throw CT2840FileException(CT2840FileException::kUnknownId);
}

void CT2840DataFile::MakeChunkHeader(unsigned char* out16, const tagChunkHeader& header) {
    HfcPutBE32(out16, header.uId);
    HfcPutBE32(out16 + 4, header.uPayloadSize);
    HfcPutBE16(out16 + 8, header.usLength);
    HfcPutBE16(out16 + 10, header.usCheckSum);
    std::memset(out16 + 12, 0xFF, 4);
}

CT2840DataFile::tagChunkHeader CT2840DataFile::ParseChunkHeader(const unsigned char* in16) {
    return tagChunkHeader{HfcGetBE32(in16), HfcGetBE32(in16 + 4), HfcGetBE16(in16 + 8),
                          HfcGetBE16(in16 + 10)};
}

bool CT2840DataFile::ReadChunkHeader(CHfcFile* file, tagChunkHeader* header) {
    unsigned char bytes[kChunkHeaderSize];
    // A short read leaves the caller's header untouched; success leaves the file just behind the
    // chunk header.
    if (!file || !header || file->Read(bytes, kChunkHeaderSize) != kChunkHeaderSize) return false;
    *header = ParseChunkHeader(bytes);
    return true;
}

bool CT2840DataFile::IsChunkLengthSound(const tagChunkHeader& header) {
    // A length of 0 would leave a chunk loop standing still; one that cannot hold the header and
    // the payload would send the reader into the middle of the chunk.
    const uint64_t bytes = static_cast<uint64_t>(header.usLength) * kBlockBytes;
    // The sum is made in 64 bits, so a payload size near the 32-bit limit cannot wrap round and
    // pass.
    return header.usLength != 0 && bytes >= kChunkHeaderSize + static_cast<uint64_t>(header.uPayloadSize);
}

uint16_t CT2840DataFile::GetChunkLength(uint32_t payloadSize) {
    const uint64_t bytes = kChunkHeaderSize + static_cast<uint64_t>(payloadSize);
    // Rounds header plus payload up: an exact multiple of the block size adds no block, one byte
    // more adds a whole one. The cast holds only for sizes WriteChunk has let through.
    return static_cast<uint16_t>((bytes + kBlockBytes - 1) / kBlockBytes);
}

void CT2840DataFile::WriteOrThrow(CHfcFile* file, const void* data, long size) {
    if (size > 0 && file->Write(data, size) != size)
        throw CT2840FileException(CT2840FileException::kWriteData);
}

void CT2840DataFile::WriteChunk(CHfcFile* file, uint32_t id, const unsigned char* payload,
                                uint32_t payloadSize, uint16_t checkSum) {
    // A null payload is accepted only with size 0, which gives a chunk of header and fill.
    if (!file || (payloadSize && !payload)) throw CT2840FileException(CT2840FileException::kWriteData);
    // The length field is 16 bits wide; a larger chunk cannot be written truthfully.
    if (kChunkHeaderSize + static_cast<uint64_t>(payloadSize) > 0xFFFFull * kBlockBytes)
        throw CT2840FileException(CT2840FileException::kWriteData);
    const uint16_t length = GetChunkLength(payloadSize);
    unsigned char header[kChunkHeaderSize];
    MakeChunkHeader(header, tagChunkHeader{id, payloadSize, length, checkSum});
    WriteOrThrow(file, header, kChunkHeaderSize);
    WriteOrThrow(file, payload, static_cast<long>(payloadSize));
    unsigned char fill[kBlockBytes];
    std::memset(fill, 0xFF, sizeof fill);
    const uint64_t used = kChunkHeaderSize + static_cast<uint64_t>(payloadSize);
    // Since the length was rounded up, the fill is always shorter than one block; when it is 0,
    // WriteOrThrow writes nothing.
    WriteOrThrow(file, fill, static_cast<long>(static_cast<uint64_t>(length) * kBlockBytes - used));
}

void CT2840DataFile::WriteCheckedChunk(CHfcFile* file, uint32_t id, const unsigned char* block,
                                       int blockSize) {
    WriteChunk(file, id, block, static_cast<uint32_t>(blockSize), CalcCheckSum(block, blockSize));
}

void CT2840DataFile::LoadCheckedChunk(CHfcFile* file, uint32_t id, unsigned char* block, int blockSize) {
    long start = 0;
    if (!file || !file->GetPos(&start)) throw CT2840FileException(CT2840FileException::kReadData);
    tagChunkHeader header;
    if (!ReadChunkHeader(file, &header)) throw CT2840FileException(CT2840FileException::kReadData);
    if (header.uId != id) throw CT2840FileException(CT2840FileException::kUnknownId);
    if (!IsChunkLengthSound(header)) throw CT2840FileException(CT2840FileException::kReadData);

    // A shorter payload (the earlier model's) leaves the rest of the buffer zero, never unsettled.
    std::vector<unsigned char> buffer(static_cast<size_t>(blockSize), 0);
    // Of a payload larger than the block only the first blockSize bytes are read and summed; the
    // final seek passes over the rest.
    const long count = header.uPayloadSize < static_cast<uint32_t>(blockSize)
                           ? static_cast<long>(header.uPayloadSize)
                           : static_cast<long>(blockSize);
    if (count > 0 && file->Read(buffer.data(), count) != count)
        throw CT2840FileException(CT2840FileException::kReadData);
    // Summing the whole buffer also suits a shorter payload, because its zero tail adds nothing.
    if (CalcCheckSum(buffer.data(), blockSize) != header.usCheckSum)
        throw CT2840FileException(CT2840FileException::kCheckSum);

    // The caller's block is written only here, so it keeps its old content when a check above
    // throws.
    std::memcpy(block, buffer.data(), static_cast<size_t>(blockSize));
    // Seeking from the chunk's start by its stated length skips the fill, however much of the
    // payload was read.
    if (!file->SetPos(start + static_cast<long>(header.usLength) * kBlockBytes, CHfcFile::kFromStart))
        throw CT2840FileException(CT2840FileException::kReadData);
}
