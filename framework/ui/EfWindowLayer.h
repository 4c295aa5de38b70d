#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/core/EfMessageManager.h"
#include "framework/core/EfObject.h"
#include "framework/core/EfTimerManagerListener.h"
#include "platform/controls/HfcControl.h"
#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcWindowLayer.h"

class CEfContainerLayer;
class CEfWindowBase;
class CHfcBmp;

#if defined(__clang__)
#pragma clang diagnostic push
// The framework's Create (a framework window as parent) hides the platform's: a framework layer
// is always made through it.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The framework's layer: a platform layer that also keeps its controls as framework controls,
// finds them by name, listens to them, tracks which control the pointer is over, turns a press
// followed by a movement of 6 pixels or more into a drag request, redraws its background on demand,
// idles its controls and creates them in batches from description records. The layer owns its
// controls: DestroyAllControls (run by OnDestroy) destroys and releases them. Main thread only.
class CEfWindowLayer : public CHfcWindowLayer,
                       public CHfcControlListener,
                       public CEfTimerManagerListener,
                       public CEfMessageManagerListener,
                       public CEfObject {
public:
    // The distance (in pixels, x and y summed) a press must move to become a drag.
    static constexpr int kDragDistance = 6;

    CEfWindowLayer() = default;
    // Destroys the layer when still created, so that its controls are not lost.
    ~CEfWindowLayer() override;

    // A layer of the parent's platform window, not yet in its stack (the window's EfAddLayer puts
    // it there). False for a parent that is not also a platform window.
    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent);
    virtual void EfSetParentWindow(CEfWindowBase* parent);
    virtual CEfWindowBase* EfGetParentWindow() { return m_pParentWindow; }
    virtual void EfSetContainerLayer(CEfContainerLayer* container) { m_pContainer = container; }
    virtual CEfContainerLayer* EfGetContainerLayer() { return m_pContainer; }
    // Registers a control under its name (the first control of a name keeps it); false for null
    // or an object that is not also a platform control.
    virtual bool EfAddControl(CEfControl* control, bool show);
    virtual bool EfRemoveControl(CEfControl* control, bool redraw);
    virtual void EfRemoveAllControls();
    // Hover and drag tracking from the controls' reports (positions in the reporting control's
    // coordinates).
    bool OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseLButtonUp(CHfcControl* control, int x, int y, int modifiers) override;
    // A button's report is its press.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // The background when a refresh is pending, then every control's idle.
    virtual void OnIdle(int elapsedMs);
    // The drawing part of OnIdle alone, without the idle work of the layer or its controls: the
    // background when a refresh is pending, then what each control has to draw.
    virtual void IdleDraw();
    bool OnEfMessageReceived(CEfMessageManager*, tagEfMessage, CEfMessageManagerListener*) override {
        return false;
    }
    CHfcEventTarget* MessageGetMessageTargetWindow() override;
    virtual void OnEfAddLayer(bool) {}
    virtual void OnEfRemoveLayer(bool) {}
    // Copies the background into the layer's bitmap.
    virtual void OnRefresh();
    // At a new scale the background and every shown control are drawn again at once.
    void OnDeviceScaleChanged() override;
    // An opaque layer whose background, at the scale, covers it.
    bool RepaintsWholeStore(const tagHfcScale& scale) const override;
    // Queues the layer's area for the window.
    virtual void PostRefresh();
    virtual bool OnControlMouseCursorEnter(CEfControl*) { return false; }
    virtual bool OnControlMouseCursorExit(CEfControl*) { return false; }
    virtual void OnButtonPressed(CEfControl*) {}
    // Answers whether a drag was started; the pressed control is still GetPressedControlIndex()
    // while this runs (a drop on the layer itself reads it).
    virtual bool OnControlTrackDrag(CEfControl*, int, int) { return false; }
    virtual void DestroyAllControls();
    // The batch creators of the framework's kinds, over CreateControls (in EfWindowLayerCreators.cpp).
    virtual bool CreateEditTexts(const tagEfControlEditTextParam* records,
                                 const tagEfControlInformation* infos, int count, int& nextId,
                                 const CHfcBmp* background);
    virtual bool CreateStaticTexts(const tagEfControlStaticTextParam* records,
                                   const tagEfControlInformation* infos, int count, int& nextId,
                                   const CHfcBmp* background);
    virtual bool CreateButtons(const tagEfControlButtonParam* records, const tagEfControlInformation* infos,
                               int count, int& nextId, const CHfcBmp* background);
    virtual bool CreateBitmapLists(const tagEfControlBitmapListParam* records,
                                   const tagEfControlInformation* infos, int count, int& nextId,
                                   const CHfcBmp* background);
    virtual bool CreatePopupParameters(const tagEfControlPopupParameterParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background);
    virtual bool CreateValueParameters(const tagEfControlValueParameterParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background);
    virtual bool CreateCheckBoxes(const tagEfControlCheckBoxParam* records,
                                  const tagEfControlInformation* infos, int count, int& nextId,
                                  const CHfcBmp* background);
    virtual bool CreateWaveGraphs(const tagEfControlWaveGraphParam* records,
                                  const tagEfControlInformation* infos, int count, int& nextId,
                                  const CHfcBmp* background);
    virtual bool CreateHorizontalVuMeters(const tagEfControlHorizontalVuMeterParam* records,
                                          const tagEfControlInformation* infos, int count, int& nextId,
                                          const CHfcBmp* background);
    virtual bool CreateHorizontalFaders(const tagEfControlHorizontalFaderParam* records,
                                        const tagEfControlInformation* infos, int count, int& nextId,
                                        const CHfcBmp* background);
    virtual bool CreateVerticalFaders(const tagEfControlVerticalFaderParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background);
    virtual bool CreateKnobs(const tagEfControlKnobParam* records, const tagEfControlInformation* infos,
                             int count, int& nextId, const CHfcBmp* background);
    virtual bool CreateValueKnobs(const tagEfControlValueKnobParam* records,
                                  const tagEfControlInformation* infos, int count, int& nextId,
                                  const CHfcBmp* background);
    virtual bool CreateScrollBars(const tagEfControlScrollBarParam* records,
                                  const tagEfControlInformation* infos, int count, int& nextId,
                                  const CHfcBmp* background);
    virtual bool CreateLists(const tagEfControlListParam* records, const tagEfControlInformation* infos,
                             int count, int& nextId, const CHfcBmp* background);
    virtual bool CreateOnOffButtons(const tagEfControlOnOffButtonParam* records,
                                    const tagEfControlInformation* infos, int count, int& nextId,
                                    const CHfcBmp* background);
    virtual bool CreateTextSwitches(const tagEfControlTextSwitchParam* records,
                                    const tagEfControlInformation* infos, int count, int& nextId,
                                    const CHfcBmp* background);
    virtual bool CreateDragAreas(const tagEfControlDragAreaParam* records,
                                 const tagEfControlInformation* infos, int count, int& nextId,
                                 const CHfcBmp* background);

    bool Destroy() override { return CHfcWindowLayer::Destroy(); }
    bool OnDestroy() override;
    // The layer's own mouse handlers: a press outside the controls takes their keyboard focus
    // away, a release ends a pending drag, a move over the background ends the hover.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

    // The control registered under name, or null.
    CEfControl* EfGetControlByName(const char* name);
    CEfControl* EfGetControl(int index) const;
    int EfGetControlCount() const { return int(m_aControls.size()); }
    // Ends the typing of every control but except (each as its LeaveTextEdit does).
    void LeaveAllTextEdit(const CEfControl* except = nullptr);
    // Whether one of the layer's controls is being typed into.
    bool IsAnyInTextEdit();
    void ReleaseAllControlsFocus();
    // now false: the background is redrawn at the next idle call; true: at once, and every
    // control redraws with the window's timer interval.
    void Refresh(bool now);
    void IdleAllControls(int elapsedMs);
    void SetBackground(CHfcBmp* background) { m_pBackground = background; }
    CHfcBmp* GetBackground() const { return m_pBackground; }
    bool IsRefreshPending() const { return m_bRefreshPending; }
    int GetHoveredControlIndex() const { return m_iHovered; }
    int GetPressedControlIndex() const { return m_iPressed; }

    // A batch creator: one control of class TControl per record, with the running id, the type
    // number and the row's information (none when infos is null); each is registered, given the
    // focus-on-press flag, listened to by the layer and shown, to be drawn at the next update.
    // The records' background is the one given, or the layer's. A failed row ends the batch with
    // false; the controls of earlier rows stay and nextId stays at the failed row's id. TControl's
    // Create takes (const TParam*, int id, int type, tagEfControlInformation*), or for composite
    // kinds (const TParam*, CEfWindowLayer*, int id, int type, tagEfControlInformation*).
    template <class TControl, class TParam>
    bool CreateControls(const TParam* records, const tagEfControlInformation* infos, int count, int& nextId,
                        const CHfcBmp* background, int type);

private:
    CEfControl* ControlOfId(int id) const { return EfGetControl(id); }
    void EndPendingDrag();
    // The pending refresh: the background, queued for the window.
    void DrawPendingRefresh();
    // Calls each platform control in order; one that goes meanwhile is not called.
    template <class Call>
    void ForEachControl(Call call);

    bool m_bRefreshPending = false;
    int32_t m_iHovered = -1;
    std::vector<CEfControl*> m_aControls;
    std::vector<CHfcControl*> m_aHfcControls;
    std::map<std::string, int32_t, std::less<>> m_mNames;
    std::vector<CHfcControl*> m_aIdleSpare;  // the storage of the idle pass's copy of the controls
    CEfWindowBase* m_pParentWindow = nullptr;
    CEfContainerLayer* m_pContainer = nullptr;
    CHfcBmp* m_pBackground = nullptr;
    int32_t m_iPressed = -1;
    int32_t m_iDragPending = 0;
    tagHfcPoint m_mPressPoint{0, 0};
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

template <class TControl, class TParam>
bool CEfWindowLayer::CreateControls(const TParam* records, const tagEfControlInformation* infos, int count,
                                    int& nextId, const CHfcBmp* background, int type) {
    if (count > 0 && !records) return false;
    for (int i = 0; i < count; ++i) {
        TParam record = records[i];
        record.pBackground = const_cast<CHfcBmp*>(background ? background : m_pBackground);
        tagEfControlInformation information{};
        tagEfControlInformation* info = nullptr;
        if (infos) {
            information = infos[i];
            info = &information;
        }
        TControl* control = new (std::nothrow) TControl;
        if (!control) return false;
        bool created = false;
        try {
            if constexpr (requires(TControl * c, const TParam* r, CEfWindowLayer* l,
                                   tagEfControlInformation* n) { c->Create(r, l, 0, 0, n); })
                created = control->Create(&record, this, nextId, type, info);
            else
                created = control->Create(&record, nextId, type, info);
        } catch (...) {
            created = false;
        }
        if (!created || !EfAddControl(control, false)) {
            static_cast<CEfControl*>(control)->Release();
            return false;
        }
        CHfcControl* platform = control->GetHfcControl();
        platform->SetFocusOnPress(true);
        control->EfSetListener(static_cast<CHfcControlListener*>(this));
        platform->Show(false);
        ++nextId;
    }
    return true;
}
