#pragma once

#include "framework/core/EfException.h"

// An exception that shows itself as a stop alert with the message of its code's key.
class CT2840Exception : public CEfException {
public:
    using CEfException::CEfException;

    // The message key for a code; the base knows none and answers "MsgUnknownError" (0).
    virtual int GetErrorStringResourceKey(int code) const;
    void DisplayErrorString() override;

    // Shows a message key with a style (the message box); installed when the dialogs exist, so
    // the exception classes do not depend on the user interface.
    using DisplayHook = void (*)(int key, int style);
    static void SetDisplayHook(DisplayHook hook);

    static constexpr int kStyleStopOk = 0x22;
};

// Data-file and audio-file errors, codes 0 to 15; key = code + 1, but the last, added after the
// other keys, which is 42.
class CT2840FileException : public CT2840Exception {
public:
    using CT2840Exception::CT2840Exception;
    int GetErrorStringResourceKey(int code) const override;

    enum {
        kOpenFailed = 0,
        kUnsupportedFile = 1,
        kReadData = 2,
        kWriteData = 3,
        kUnknownId = 4,
        kRealloc = 5,
        kCheckSum = 6,
        kSamplingRate = 7,
        kNumBits = 8,
        kNumChannels = 9,
        kWaveUnsupportFormat = 10,
        kAiffUnsupportCompressedFile = 11,
        kSampleSetDataFailed = 12,
        kNotEnoughChunks = 13,
        kQuickTimeError = 14,
        // An audio file of no frames: importing it would empty the bank.
        kNoAudio = 15,
    };
};

// MIDI transfer errors, codes 0 to 12; key = code + 16.
class CT2840MidiException : public CT2840Exception {
public:
    using CT2840Exception::CT2840Exception;
    int GetErrorStringResourceKey(int code) const override;

    enum {
        kDeviceNotSpecified = 0,
        kDeviceNotFound = 1,
        kOpenDeviceFailed = 2,
        kReceiveError = 3,
        kTimeout = 4,
        kDeviceIsNotCorrect = 5,
        kDeviceInquiry = 6,
        kMemoryAllocFailed = 7,
        kSendMessageFailed = 8,
        kMessageBroken = 9,
        kDriverIsNotVrellDriver = 10,
        kInUsbMode = 11,
        kWhileSampling = 12,
    };
};
