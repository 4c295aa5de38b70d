/*
 * Accepts names by their wav extension and hands the writing to a WAVE writer made for each save.
 */
#include "app/audio/T2840WaveExporter.h"

#include "app/audio/T2840WaveFileIO.h"

int CT2840WaveExporter::CheckExtension(const char* name) {
    return HasExtension(name, "wav", 3) ? 1 : -1;
}

bool CT2840WaveExporter::SaveSample(CHfcFile* file, CT2840SampleData* sample) {
    CT2840WaveFileIO wave;
    return wave.SaveToFile(file, sample);
}
