/*
 * Recognises AIFF names by their extension and leaves the writing to a CT2840AiffFileIO made for
 * the call.
 */
#include "app/audio/T2840AiffExporter.h"

#include "app/audio/T2840AiffFileIO.h"

int CT2840AiffExporter::CheckExtension(const char* name) {
    return HasExtension(name, "aif", 3) || HasExtension(name, "aiff", 4) ? 2 : -1;
}

bool CT2840AiffExporter::SaveSample(CHfcFile* file, CT2840SampleData* sample) {
    CT2840AiffFileIO aiff;
    return aiff.SaveToFile(file, sample);
}
