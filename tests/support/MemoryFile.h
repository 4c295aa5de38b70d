#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/HfcFile.h"

// A file held in memory, for the readers' and writers' tests and the fuzz harnesses. It can be
// told to accept only so many bytes of writes, so a short write can be produced on demand, or read
// bytes held elsewhere in place (kInPlace), copied only once written to.
// Header-only: the fuzz harnesses, which do not link the test support, use it too.
class CTestMemoryFile : public CHfcFile {
public:
    CTestMemoryFile() = default;
    explicit CTestMemoryFile(std::vector<unsigned char> bytes) : m_aucBytes(std::move(bytes)) {}
    CTestMemoryFile(const void* data, size_t size)
        : m_aucBytes(static_cast<const unsigned char*>(data),
                     static_cast<const unsigned char*>(data) + size) {}

    // The size bytes at data, which must outlive the file, read where they are.
    struct tagInPlace {};
    static constexpr tagInPlace kInPlace{};
    CTestMemoryFile(tagInPlace, const void* data, size_t size)
        : m_pView(static_cast<const unsigned char*>(data)), m_uViewSize(size) {}

    // From now on at most limit further bytes are written; -1 removes the limit.
    void SetWriteLimit(long limit) { m_lWriteLimit = limit; }
    // The nth SetPos from now (1: the next) fails, leaving the position where it is; 0: none.
    void FailSeek(long nth) {
        m_lSeekToFail = nth;
        m_lSeeks = 0;
    }
    // The SetPos calls since the file was made or FailSeek was last called.
    long Seeks() const { return m_lSeeks; }
    const std::vector<unsigned char>& Bytes() const {
        TakeCopy();
        return m_aucBytes;
    }
    std::vector<unsigned char>& Bytes() {
        TakeCopy();
        return m_aucBytes;
    }

    bool Open(const char*, int) override { return true; }
    bool Close() override { return true; }
    bool IsOpened() override { return true; }
    long Read(void* buffer, long count) override {
        if (count <= 0 || m_lPos >= Size()) return 0;
        const long n = std::min(count, Size() - m_lPos);
        std::memcpy(buffer, Data() + m_lPos, static_cast<size_t>(n));
        m_lPos += n;
        return n;
    }
    long Write(const void* buffer, long count) override {
        if (count <= 0) return 0;
        long n = count;
        if (m_lWriteLimit >= 0) {
            n = std::min(n, m_lWriteLimit);
            m_lWriteLimit -= n;
        }
        if (n == 0) return 0;
        TakeCopy();
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        // Appending (the common case) copies once, without first filling the new room with zeros.
        if (m_lPos == static_cast<long>(m_aucBytes.size())) {
            m_aucBytes.insert(m_aucBytes.end(), bytes, bytes + n);
        } else {
            if (m_lPos + n > static_cast<long>(m_aucBytes.size()))
                m_aucBytes.resize(static_cast<size_t>(m_lPos + n));
            std::memcpy(m_aucBytes.data() + m_lPos, bytes, static_cast<size_t>(n));
        }
        m_lPos += n;
        return n;
    }
    bool SetPos(long offset, EOrigin origin) override {
        if (++m_lSeeks == m_lSeekToFail) return false;
        long base = 0;
        if (origin == kFromCurrent)
            base = m_lPos;
        else if (origin == kFromEnd)
            base = Size();
        else if (origin != kFromStart)
            return false;
        if (base + offset < 0) return false;
        m_lPos = base + offset;
        return true;
    }
    bool GetPos(long* position) override {
        if (!position) return false;
        *position = m_lPos;
        return true;
    }

    // As a file without holes: the data goes on from where it is asked for, up to the end.
    bool GetNextDataPos(long from, long* position) override {
        if (!position || from < 0) return false;
        *position = std::min(from, Size());
        return true;
    }

private:
    const unsigned char* Data() const { return m_pView ? m_pView : m_aucBytes.data(); }
    long Size() const { return static_cast<long>(m_pView ? m_uViewSize : m_aucBytes.size()); }
    void TakeCopy() const {
        if (!m_pView) return;
        m_aucBytes.assign(m_pView, m_pView + m_uViewSize);
        m_pView = nullptr;
    }

    mutable std::vector<unsigned char> m_aucBytes;
    mutable const unsigned char* m_pView = nullptr;
    size_t m_uViewSize = 0;
    long m_lPos = 0;
    long m_lWriteLimit = -1;
    long m_lSeekToFail = 0;
    long m_lSeeks = 0;
};
