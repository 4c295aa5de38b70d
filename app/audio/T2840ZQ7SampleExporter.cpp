/*
 * Accepts names by their q7s extension and leaves the writing to the sample's own SaveToFile.
 */
#include "app/audio/T2840ZQ7SampleExporter.h"

int CT2840ZQ7SampleExporter::CheckExtension(const char* name) {
    return HasExtension(name, "q7s", 3) ? 4 : -1;
}

bool CT2840ZQ7SampleExporter::SaveSample(CHfcFile* file, CT2840SampleData* sample) {
    return sample->SaveToFile(file);
}
