// What the unit (or anything else on the cable) sends the program: the manager's analysis of a
// complete message with the unpacking of its payload, and the sample-dump window's check and
// decoding of a dump against a sample header taken from the first 16 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/data/T2840NativeSampleInfo.h"
#include "app/midi/T2840DumpProgressDialog.h"
#include "app/midi/T2840MidiManager.h"

namespace {

class CFuzzDumpDialog : public CT2840DumpProgressDialog {
public:
    CFuzzDumpDialog() : CT2840DumpProgressDialog(0) {}
    int m_iStored = -1;

protected:
    bool StoreNativeSample(CEfAudioData*, int size) override {
        m_iStored = size;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::vector<uint8_t> message(data, data + size);
    const int length = static_cast<int>(size);

    CT2840MidiManager manager;
    const int id = manager.AnalyzeReceivedMessage(message.data(), length);
    if (id < -2 || id > CT2840MidiManager::kReplySampling) std::abort();
    if (id == CT2840MidiManager::kReplyIdentity) manager.AnalyzeDeviceInquiry(message.data(), length);
    std::vector<uint8_t> block(CT2840MidiManager::kProgramBlockSize);
    for (int n : {CT2840MidiManager::kGlobalBlockSize, CT2840MidiManager::kProgramBlockSize,
                  CT2840MidiManager::kSampleHeaderSize}) {
        // A payload of a dump of its kind always unpacks.
        const bool ok = manager.UnpackPayload(block.data(), n);
        if ((id == CT2840MidiManager::kReplyGlobalDump && n == 256) ||
            (id == CT2840MidiManager::kReplyProgramDump && n == 702) ||
            (id == CT2840MidiManager::kReplySampleHeaderDump && n == 16)) {
            if (!ok) std::abort();
        }
    }

    if (size >= 16) {
        tagT2840NativeSampleInfo header;
        std::memcpy(header.aucData, data, sizeof(header.aucData));
        CFuzzDumpDialog dialog;
        dialog.SetSampleData(nullptr, &header);
        std::vector<uint8_t> dump(data + 16, data + size);
        dialog.OnHfcMidiInLongMessageReceived(nullptr, static_cast<int>(dump.size()), dump.data());
        // Only a dump of exactly the header's size is stored.
        if (dialog.m_iStored >= 0 && dialog.m_iStored != dialog.GetFrames() * 4) std::abort();
    }
    return 0;
}
