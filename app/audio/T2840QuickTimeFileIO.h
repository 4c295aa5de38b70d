#pragma once

class CT2840SampleData;

// The import of compressed sound files (MP3, M4A) through the movie framework: the first audio
// stream decoded to 48000 Hz, at most a bank's length of it, scaled down when it peaks above full
// scale, into a stereo 16-bit bank with the default tempo. Failures throw CT2840FileException
// (14 when the file can't be decoded, 5 without memory) and leave the sample as it was.
class CT2840QuickTimeFileIO {
public:
    CT2840QuickTimeFileIO() = default;
    virtual ~CT2840QuickTimeFileIO() = default;

    virtual bool LoadFromFile(CT2840SampleData* sample, const char* path);
    // Of the last load: whether the file held more than a bank, of which only the start was taken,
    // and the file's length in seconds as it announces it (negative when it does not).
    bool WasCut() const { return m_bCut; }
    double GetFileSeconds() const { return m_dFileSeconds; }
    // A movie import gets no tempo detection: 120 BPM over 16 beats.
    void AdjustLoadingData(CT2840SampleData* sample);

    // The 16-bit value of a decoded value at the gain: truncated toward zero, with values beyond
    // full scale held at its ends and anything not a finite number taken as silence.
    static int ToSample(float value, double gain);
    // The gain of a decoding whose largest value is peak: 1, or 1 / peak above 1.
    static double GainForPeak(double peak);

private:
    bool m_bCut = false;
    double m_dFileSeconds = -1.0;
};
