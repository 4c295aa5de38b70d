/*
 * Keeps a dialog's items in memory and lets two sides work on them: the program's calls set text,
 * values, menus and enabling, and the user-side calls change the same items and pass commands to
 * the listener. Item calls look the item up with Find first, and a miss answers false, zero or
 * something empty. Showing, hiding, modal runs and destruction leave short lines in the backend's
 * record. RunModal takes its scripts from that same backend before it falls back on the event
 * loop.
 */
#include "platform/ui/headless/HfcHeadlessDialogWindow.h"

#include <cstdio>

#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

CHfcHeadlessDialogWindow::CHfcHeadlessDialogWindow(CHfcHeadlessDialogBackend* backend,
                                                   const tagHfcDialogWindowDescription& description)
    : m_pBackend(backend), m_sName(description.name), m_sTitle(description.title) {
    // The text is copied out of the description so that SetItemText can change it while the
    // description keeps the starting text. No method here adds items later; m_pFocus and GetItem
    // point into this vector, so growing it afterwards would leave them dangling.
    for (const tagHfcDialogItemDescription& d : description.items) {
        tagItem item;
        item.description = d;
        item.text = d.text;
        m_aItems.push_back(item);
    }
}

CHfcHeadlessDialogWindow::~CHfcHeadlessDialogWindow() {
    // Show's stack entry holds a closure over this window, so the entry has to go before the
    // window does.
    CHfcDialogStack::Remove(this);
    Record("destroy");
    if (m_pBackend) m_pBackend->Forget(this);
}

// Joins the word and the window's name, so showing a window named "Prefs" records "show Prefs".
// Without a backend nothing is recorded.
void CHfcHeadlessDialogWindow::Record(const char* what) {
    if (m_pBackend) m_pBackend->Record(std::string(what) + " " + m_sName);
}

// The first match wins, so a second item with the same signature and id can't be reached by these
// calls.
CHfcHeadlessDialogWindow::tagItem* CHfcHeadlessDialogWindow::Find(uint32_t signature, int id) {
    for (tagItem& item : m_aItems) {
        if (item.description.signature == signature && item.description.id == id) return &item;
    }
    return nullptr;
}

const CHfcHeadlessDialogWindow::tagItem* CHfcHeadlessDialogWindow::Find(uint32_t signature, int id) const {
    // Casting const away is sound because the other Find changes nothing, and its result becomes
    // const again on return.
    return const_cast<CHfcHeadlessDialogWindow*>(this)->Find(signature, id);
}

std::vector<std::string> CHfcHeadlessDialogWindow::GetMenuItems(uint32_t signature, int id) const {
    const tagItem* item = Find(signature, id);
    // An unknown item and a menu without entries both give an empty list.
    return item ? item->menu : std::vector<std::string>();
}

bool CHfcHeadlessDialogWindow::Click(uint32_t signature, int id) {
    tagItem* item = Find(signature, id);
    if (!item || !item->enabled || !m_bShown) return false;
    // The check box flips before the command goes out, so a listener that reads the value sees the
    // new state.
    if (item->description.kind == EHfcDialogItemKind::kCheckBox) item->value = item->value ? 0 : 1;
    // The command comes last because the listener may do anything with the window; neither the
    // item nor a member is read afterwards. An item without a command still counts as clicked.
    if (item->description.hasCommand) SendCommand(item->description.command);
    return true;
}

bool CHfcHeadlessDialogWindow::ChooseMenuItem(uint32_t signature, int id, int position) {
    tagItem* item = Find(signature, id);
    if (!item || !item->enabled || position < 0 || position >= int(item->menu.size())) return false;
    // Menu values count from 1: position 0 stores 1 and position 2 stores 3. That leaves 0 for no
    // choice, as after ClearMenu.
    item->value = int16_t(position + 1);
    return true;
}

bool CHfcHeadlessDialogWindow::PressKey(const char* key) {
    if (!key) return false;
    for (const tagItem& item : m_aItems) {
        for (const std::string& k : item.description.keys) {
            // The first item listing the key decides the answer. If it is disabled, a later item
            // with the same key isn't tried.
            if (k == key) return Click(item.description.signature, item.description.id);
        }
    }
    return false;
}

void CHfcHeadlessDialogWindow::SendCommand(uint32_t command) {
    if (m_pListener) m_pListener->OnHfcDialogCommand(command);
}

// The window itself doesn't change here; what a close box press leads to is up to the listener.
void CHfcHeadlessDialogWindow::PressCloseBox() {
    if (m_pListener) m_pListener->OnHfcDialogCloseBox();
}

void CHfcHeadlessDialogWindow::Show() {
    m_bShown = true;
    CHfcDialogStack::Push(this, [this] { Dismiss(); });
    Record("show");
    // The parent is noted as it stands at this showing, one entry for each call.
    if (m_pBackend) m_pBackend->m_aShownWindows.push_back({m_sName, GetParentWindow()});
}

void CHfcHeadlessDialogWindow::Hide() {
    m_bShown = false;
    CHfcDialogStack::Remove(this);
    Record("hide");
}

void CHfcHeadlessDialogWindow::SetModal(bool modal) {
    m_bModal = modal;
    // Turning modality off changes the flag but leaves no line in the record.
    if (modal) Record("modal");
}

void CHfcHeadlessDialogWindow::SetTitle(const char* title) {
    m_sTitle = title ? title : "";
    if (m_pBackend) m_pBackend->Record("title " + m_sName + " " + m_sTitle);
}

void CHfcHeadlessDialogWindow::RunModal() {
    // A script or listener that calls RunModal again during the run returns here instead of
    // nesting a second one.
    if (m_bRunning) return;
    m_bRunning = true;
    Record("run");
    // First what the test scripted for this window; a run still open after that waits in the
    // event loop's nested run until the program's own events or timers end it. An end asked for
    // before the run (from the dialog's initialisation) ends it at once.
    CHfcHeadlessDialogBackend::ModalScript script;
    while (!m_bEndAsked && m_pBackend && m_pBackend->TakeScript(m_sName, &script)) script(*this);
    CHfcEventLoop* loop = HfcGetEventLoop();
    // The loop is entered only if no script has asked for the end. Without an event loop the run
    // is over as soon as the scripts are used up.
    if (!m_bEndAsked && loop) loop->RunModal(m_cRun);
    m_bRunning = false;
    Record("end");
}

void CHfcHeadlessDialogWindow::EndModal() {
    // The flag serves an end asked for before the run or from a script, when the loop isn't
    // running m_cRun yet; the call below serves one that comes during the nested run.
    m_bEndAsked = true;
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(m_cRun);
}

EHfcDialogItemKind CHfcHeadlessDialogWindow::GetItemKind(uint32_t signature, int id) {
    const tagItem* item = Find(signature, id);
    return item ? item->description.kind : EHfcDialogItemKind::kNone;
}

bool CHfcHeadlessDialogWindow::SetItemText(uint32_t signature, int id, const char* text) {
    tagItem* item = Find(signature, id);
    if (!item) return false;
    item->text = text ? text : "";
    return true;
}

bool CHfcHeadlessDialogWindow::GetItemText(uint32_t signature, int id, char* buffer, int size) {
    const tagItem* item = Find(signature, id);
    if (!item || !buffer || size <= 0) return false;
    // A text too long for the buffer is cut and still terminated: "Save" into 4 bytes gives "Sav",
    // and the answer is true all the same.
    std::snprintf(buffer, size_t(size), "%s", item->text.c_str());
    return true;
}

bool CHfcHeadlessDialogWindow::SetItemValue(uint32_t signature, int id, int16_t value) {
    tagItem* item = Find(signature, id);
    if (!item) return false;
    // The control keeps its value inside its range, as a toolkit control does.
    const int maximum = GetItemMaximum(signature, id);
    // A check box given 5 keeps 1, a progress bar given 150 keeps 100, and a menu of three entries
    // given 7 keeps 3. Kinds whose maximum is 0 always end at 0. The cast loses nothing, since the
    // maximum is then below an int16_t value.
    item->value = value < 0 ? 0 : value > maximum ? int16_t(maximum) : value;
    return true;
}

int16_t CHfcHeadlessDialogWindow::GetItemValue(uint32_t signature, int id) {
    const tagItem* item = Find(signature, id);
    return item ? item->value : 0;
}

int CHfcHeadlessDialogWindow::GetItemMaximum(uint32_t signature, int id) {
    const tagItem* item = Find(signature, id);
    if (!item) return 0;
    switch (item->description.kind) {
        case EHfcDialogItemKind::kCheckBox:
            return 1;
        case EHfcDialogItemKind::kProgressBar:
            return 100;
        case EHfcDialogItemKind::kPopupMenu:
            // Values count from 1, so the number of entries is also the highest value.
            return int(item->menu.size());
        default:
            return 0;
    }
}

bool CHfcHeadlessDialogWindow::AddMenuItem(uint32_t signature, int id, const char* text) {
    tagItem* item = Find(signature, id);
    if (!item || item->description.kind != EHfcDialogItemKind::kPopupMenu) return false;
    item->menu.push_back(text ? text : "");
    return true;
}

bool CHfcHeadlessDialogWindow::ClearMenu(uint32_t signature, int id) {
    tagItem* item = Find(signature, id);
    if (!item || item->description.kind != EHfcDialogItemKind::kPopupMenu) return false;
    item->menu.clear();
    // With no entries left the maximum is 0, so an old choice would lie outside the range.
    item->value = 0;
    return true;
}

bool CHfcHeadlessDialogWindow::SetItemEnable(uint32_t signature, int id, bool enable) {
    tagItem* item = Find(signature, id);
    if (!item) return false;
    item->enabled = enable;
    return true;
}

bool CHfcHeadlessDialogWindow::GetItemEnable(uint32_t signature, int id) {
    const tagItem* item = Find(signature, id);
    // A missing item reads as disabled.
    return item && item->enabled;
}

bool CHfcHeadlessDialogWindow::SetFocus(uint32_t signature, int id) {
    tagItem* item = Find(signature, id);
    // A failed call leaves the earlier focus in place.
    if (!item) return false;
    m_pFocus = item;
    return true;
}

bool CHfcHeadlessDialogWindow::GetFocus(uint32_t* signature, int* id) {
    if (!m_pFocus) return false;
    // Either pointer may be null when the caller wants just the other half. Without a focus
    // neither is written.
    if (signature) *signature = m_pFocus->description.signature;
    if (id) *id = m_pFocus->description.id;
    return true;
}
