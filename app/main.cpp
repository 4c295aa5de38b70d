// The program's entry point and its one application object.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/T2840ShippedResources.h"
#include "app/core/T2840Version.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840CommandLine.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcMemory.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {

// Made on first use, so that the objects the program needs before it runs are built in a fixed
// order, whatever order the linker gives static constructors.
CT2840Application& TheApplication() {
    static CT2840Application g_mApplication;
    return g_mApplication;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help, the version and a wrong option are answered before anything starts.
    const int answered = T2840AnswerCommandLine(arguments, stdout, stderr);
    if (answered >= 0) return answered;
    // Without its resources there is no menu, no picture and no text to show: said at once, with
    // the folders looked in, before anything starts.
    if (HfcGetResourcesDirectory().empty()) {
        std::string folders;
        for (const std::string& folder : HfcListResourcesFolders())
            folders.append(folders.empty() ? "" : ", ").append(folder);
        HfcNotice("no resources: the editor's resource folder is not in any of the places looked in: %s",
                  folders.empty() ? "(the program's own folder is unknown)" : folders.c_str());
        return 1;
    }
    // A resource of the installation that is missing is a broken installation: each is named, and
    // nothing is shown with blanks or bare keys in their place. The pictures of the zoom steps are
    // looked at when a step first takes them.
    if (!HfcCheckResources(T2840ShippedResourcesAt({}))) return 1;

    HfcMapLargeBuffersSeparately();
    // The application object first, then (with the MIDI layer) the receive queue's empty item,
    // then the user-interface lock.
    CT2840Application& application = TheApplication();
    CHfcUiLock::GetLock();

    // The desktop knows the program's windows by its id, from the first window on.
    HfcSetApplicationIdentity(T2840GetApplicationId(), "ZQ7+ Editor");
    HfcInstallRealBackends();
    // Without a display there is no editor to show: said at once, before any service starts.
    if (!HfcGetWindowBackend()) {
        HfcNotice("no display: the editor needs a graphical display (is DISPLAY set?)");
        return 1;
    }
    const int status = application.Run(arguments);
    // A start-up that failed ends the process at once, without any clean-up.
    if (status != 0) std::_Exit(status);
    return 0;
}
