#pragma once

#include <cstdio>

// A stream the program's results are written to, over a descriptor (the standard output), that
// keeps its first failure: a write error seen in the middle of a long output is told at the end as
// it was, even once later writes have gone through.
class CT2840CliOutput {
public:
    explicit CT2840CliOutput(int descriptor);
    ~CT2840CliOutput();
    CT2840CliOutput(const CT2840CliOutput&) = delete;
    CT2840CliOutput& operator=(const CT2840CliOutput&) = delete;

    // The stream; the descriptor's own stream (stdout) when no other could be made.
    FILE* Stream() const { return m_pStream; }
    // Writes out what is buffered and closes the stream and the descriptor: 0 when every byte
    // reached it, else the first failure's errno.
    int Finish();

private:
    static ssize_t Write(void* cookie, const char* buffer, size_t size);
    static int Close(void* cookie);
    void Note(int error);

    int m_iDescriptor;
    int m_iError = 0;
    FILE* m_pStream = nullptr;
    bool m_bOwnStream = false;
};
