#pragma once

#include "platform/core/HfcFile.h"

// A real file that counts what the reader asks of it: every call that reaches the file system, and
// the bytes read. Past a budget of calls it reads nothing more, so that a reader that costs too much
// ends soon as a failed test instead of running for minutes.
class CTestCountingFile : public CHfcFile {
public:
    explicit CTestCountingFile(long budget = 1000000) : m_lBudget(budget) {}

    long Read(void* buffer, long count) override {
        if (!Count()) return 0;
        const long n = CHfcFile::Read(buffer, count);
        if (n > 0) m_llBytesRead += n;
        return n;
    }
    bool SetPos(long offset, EOrigin origin) override { return Count() && CHfcFile::SetPos(offset, origin); }
    bool GetPos(long* position) override { return Count() && CHfcFile::GetPos(position); }
    bool GetNextDataPos(long from, long* position) override {
        ++m_lQuestions;
        return Count() && CHfcFile::GetNextDataPos(from, position);
    }
    bool GetNextHolePos(long from, long* position) override {
        ++m_lQuestions;
        return Count() && CHfcFile::GetNextHolePos(from, position);
    }

    long Calls() const { return m_lCalls; }
    // The questions of where the stored bytes and the holes are.
    long Questions() const { return m_lQuestions; }
    long long BytesRead() const { return m_llBytesRead; }

private:
    bool Count() { return ++m_lCalls <= m_lBudget; }

    long m_lBudget;
    long m_lCalls = 0;
    long m_lQuestions = 0;
    long long m_llBytesRead = 0;
};
