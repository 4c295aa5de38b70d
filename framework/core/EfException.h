#pragma once

#include <cstdint>

// The base of the application's exceptions: one integer code. Thrown by value, caught by
// reference and rethrown with `throw;`, so a subclass's DisplayErrorString is never sliced away.
class CEfException {
public:
    explicit CEfException(int32_t code) : m_iCode(code) {}
    virtual ~CEfException() = default;

    virtual int GetErrorCode() const { return m_iCode; }
    virtual const char* GetErrorString() const { return nullptr; }
    // The framework's own exception shows nothing.
    virtual void DisplayErrorString() {}

private:
    int32_t m_iCode;
};
