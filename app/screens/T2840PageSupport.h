#pragma once

class CEfWindowLayer;
class CHfcWindow;
class CT2840AllData;
class CT2840GlobalData;
class CT2840HostListener;

// What every page of the editor does alike: it listens to the host while it exists, finds the
// document by its data id, shows its dialogs over its window and lets go of the mouse before a
// button acts.

// Holds a listener on the host's list from Register until Unregister (or its end).
class CT2840HostRegistration {
public:
    CT2840HostRegistration() = default;
    ~CT2840HostRegistration() { Unregister(); }
    CT2840HostRegistration(const CT2840HostRegistration&) = delete;
    CT2840HostRegistration& operator=(const CT2840HostRegistration&) = delete;

    // Nothing without a host; a second call changes nothing.
    void Register(CT2840HostListener* listener);
    void Unregister();

private:
    CT2840HostListener* m_pListener = nullptr;
};

// The document the data manager holds under the id, or null.
CT2840AllData* T2840DocumentOf(int dataId);
// The document's global data, or null.
CT2840GlobalData* T2840GlobalDataOf(int dataId);
// The platform window the layer shows in, or null.
CHfcWindow* T2840WindowOf(CEfWindowLayer* layer);
// A layer whose background covers all of it hides what lies beneath: the window composes nothing
// under it.
void T2840MarkOpaqueWhenCovered(CEfWindowLayer* layer, int width, int height);
// The mouse capture goes, whoever holds it.
void T2840ReleaseMouse();
