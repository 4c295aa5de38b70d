// The editor as its main runs it, on the real toolkit, with a simulated unit on a virtual MIDI wire
// in place of the system's sequencer (which these machines lack), chosen in the settings before
// the host reads them. The unit's bank A holds a one-shot of its own to receive. For the tests
// that drive the whole program from outside and end it as a user's session may (a kill).
//   zq7-editor-with-unit [FILE...]
#include <string>
#include <vector>

#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "app/shell/T2840Application.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/core/HfcMemory.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    HfcMapLargeBuffersSeparately();
    static CT2840Application application;
    CHfcUiLock::GetLock();
    HfcInstallRealBackends();
    CVirtualMidiScope scope;
    CSimulatedZq7Unit unit(scope.Wire());
    CT2840SampleData sample;
    sample.Clear();
    sample.SetSampleType(0);
    constexpr int kFrames = 36000;
    for (int f = 0; f < kFrames; ++f) {
        sample.SetAudioData(f, 0, (f * 13) % 20000 - 10000);
        sample.SetAudioData(f, 1, 10000 - (f * 7) % 20000);
    }
    sample.SetLoadedSampleFrameLength(kFrames);
    tagT2840NativeSampleInfo info;
    sample.GetNativeSampleInfo(&info);
    std::vector<uint8_t> data(size_t(sample.GetNativeSampleDataSize()));
    sample.GetNativeSampleData(data.data(), int(data.size()));
    unit.SetBank(0, std::vector<uint8_t>(info.aucData, info.aucData + tagT2840NativeSampleInfo::kSize), data);
    {
        CT2840PreferencesData settings;
        settings.Create();
        SelectSimulatedUnitPorts(settings);
    }
    return application.Run(arguments);
}
