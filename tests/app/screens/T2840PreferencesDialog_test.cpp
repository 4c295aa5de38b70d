/*
 * Runs the preferences dialog against simulated MIDI ports and checks what it lists, what it lets
 * the user do and what it stores. Each run queues a script that plays the user; the modal dialog
 * calls it with its window, and the script reads or clicks controls and ends the dialog by OK,
 * Cancel, a key or the close box. The preferences are then compared with what was stored before.
 * OK answers 1 and a cancel -1. A port is stored as a name and an index together, with an empty
 * name and -2 for no port.
 */
#include "app/screens/T2840PreferencesDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/T2840PreferencesData.h"
#include "platform/midi/virtual/HfcVirtualMidi.h"
#include "tests/support/HeadlessHost.h"

namespace {

constexpr uint32_t kT284 = CT2840PreferencesDialog::kSignature;
constexpr int kIn = CT2840PreferencesDialog::kItemMidiIn;
constexpr int kOut = CT2840PreferencesDialog::kItemMidiOut;

class PreferencesDialogTest : public HeadlessHostDialogTest {
protected:
    void SetUp() override {
        HeadlessHostDialogTest::SetUp();
        m_pWire = static_cast<CHfcVirtualMidi*>(CHfcBackend<CHfcMidiDriver>::Get());
        // A failed ASSERT in SetUp makes googletest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(m_pWire, nullptr);
        m_pPrefs = m_pHost->GetPreferencesData();
        // Automatic detection would disable the port menus, and the empty names mean that no port
        // is stored; a test that needs otherwise sets it itself.
        m_pPrefs->SetAutoDetect(false);
        m_pPrefs->SetMidiInDeviceName("");
        m_pPrefs->SetMidiOutDeviceName("");
    }
    int Source(const char* device, const char* endpoint) { return m_pWire->AddSource(device, endpoint); }
    int Destination(const char* device, const char* endpoint) {
        return m_pWire->AddDestination(device, endpoint, [](const uint8_t*, int) {});
    }
    // Runs the dialog with what the user does in it; answers the result.
    int Run(std::function<void(CHfcHeadlessDialogWindow&)> user) {
        // The script must be queued first, as Execute returns only when the dialog is over. That
        // also lets scripts capture the test's locals by reference.
        m_pDialogs->QueueModalScript("Preferences", std::move(user));
        CT2840PreferencesDialog dialog;
        return dialog.Execute(static_cast<void*>(nullptr), nullptr);
    }

    CHfcVirtualMidi* m_pWire = nullptr;
    CT2840PreferencesData* m_pPrefs = nullptr;
};

TEST_F(PreferencesDialogTest, ThePortMenusListTheSystemsPortsAndTheStoredOne) {
    Source("Synth", "Out");
    Source("ZQ7+", "MIDI Out");
    Destination("ZQ7+", "MIDI In");
    m_pPrefs->SetMidiOutDeviceName("Gone - Port");
    // An index with no port behind it, as only one destination exists; OK must still leave it as
    // it is.
    m_pPrefs->SetMidiOutDeviceIndex(4);
    m_pPrefs->SetWarnBeforeTransmit(true);
    m_pPrefs->SetUseDirectAccess(false);
    std::vector<std::string> in, out;
    int inAt = -1, outAt = -1;
    uint32_t focus = 0;
    int focusId = 0;
    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  in = w.GetMenuItems(kT284, kIn);
                  out = w.GetMenuItems(kT284, kOut);
                  // Control values count from 1, so one is taken off to compare them with
                  // positions in the item list.
                  inAt = w.GetItemValue(kT284, kIn) - 1;
                  outAt = w.GetItemValue(kT284, kOut) - 1;
                  EXPECT_EQ(w.GetItemValue(kT284, 8002), 1);
                  EXPECT_EQ(w.GetItemValue(kT284, 8003), 0);
                  EXPECT_TRUE(w.GetItemEnable(kT284, kIn));
                  w.GetFocus(&focus, &focusId);
                  w.Click(kT284, 8004);
              }),
              1);
    // Nothing stored for the input: it opens on "Not use", without a missing entry.
    EXPECT_EQ(in, (std::vector<std::string>{"Not use MIDI In port", "Synth - Out", "ZQ7+ - MIDI Out"}));
    EXPECT_EQ(inAt, 0);
    // The stored output is not there: it is listed last as not connected, and chosen.
    EXPECT_EQ(out, (std::vector<std::string>{"Not use MIDI Out port", "ZQ7+ - MIDI In",
                                             "Gone - Port (Not Connected)"}));
    EXPECT_EQ(outAt, 2);
    EXPECT_EQ(focusId, kIn);
    // OK leaves a missing port as it was stored, and "Not use" stores no port.
    EXPECT_STREQ(m_pPrefs->GetMidiOutDeviceName(), "Gone - Port");
    EXPECT_EQ(m_pPrefs->GetMidiOutDeviceIndex(), 4);
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "");
    EXPECT_EQ(m_pPrefs->GetMidiInDeviceIndex(), -2);
}

TEST_F(PreferencesDialogTest, AmongPortsOfOneNameTheStoredIndexWins) {
    Source("Twin", "Port");
    Source("Other", "Port");
    Source("Twin", "Port");
    m_pPrefs->SetMidiInDeviceName("Twin - Port");
    // The sources have indexes 0 to 2 and sit one place lower in the menu, after "Not use". Index
    // 2 is the second Twin, at position 3; index 5 fits no port, so the first port of that name is
    // taken, at position 1, the same place as for index 0.
    for (const auto& [index, position] : {std::pair{2, 3}, std::pair{5, 1}, std::pair{0, 1}}) {
        m_pPrefs->SetMidiInDeviceIndex(index);
        int at = -1;
        Run([&](CHfcHeadlessDialogWindow& w) {
            at = w.GetItemValue(kT284, kIn) - 1;
            w.Click(kT284, 8005);
        });
        EXPECT_EQ(at, position) << index;
        EXPECT_EQ(m_pPrefs->GetMidiInDeviceIndex(), index) << "Cancel stores nothing";
    }
}

TEST_F(PreferencesDialogTest, OkStoresThePortsChosenAndTheChecks) {
    Source("A", "Out");
    Source("B", "Out");
    Destination("C", "In");
    m_pPrefs->SetMidiOutDeviceName("C - In");
    m_pPrefs->SetMidiOutDeviceIndex(0);
    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  // Position 2 is "B - Out", the source with index 1, since position 0 is "Not
                  // use".
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kIn, 2));
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kOut, 0));
                  w.Click(kT284, 8002);
                  w.Click(kT284, 8003);
                  w.SendCommand(0x6F6B2020);  // 'ok  ', as the Return key gives
              }),
              1);
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "B - Out");
    EXPECT_EQ(m_pPrefs->GetMidiInDeviceIndex(), 1);
    EXPECT_STREQ(m_pPrefs->GetMidiOutDeviceName(), "");
    EXPECT_EQ(m_pPrefs->GetMidiOutDeviceIndex(), -2);
    EXPECT_FALSE(m_pPrefs->GetWarnBeforeTransmit());
    EXPECT_TRUE(m_pPrefs->GetUseDirectAccess());
    EXPECT_FALSE(m_pPrefs->GetAutoDetect());
}

TEST_F(PreferencesDialogTest, PortsThatChangeWhileTheDialogIsOpenDoNotChangeWhatWasChosen) {
    const int first = Source("First", "Out");
    Source("Second", "Out");
    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  // The first port goes away and a new one comes while the user looks at the list.
                  m_pWire->RemoveEndpoint(first);
                  Source("Newcomer", "Out");
                  // Lets the simulated driver finish with the changes, so that the checks below
                  // come after them.
                  m_pWire->WaitIdle();
                  // The count alone proves little, since a list read afresh would also have three
                  // entries; the name stored at the end tells which list was used.
                  EXPECT_EQ(w.GetMenuItems(kT284, kIn).size(), 3u);
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kIn, 2));  // "Second - Out" as shown
                  w.Click(kT284, 8004);
              }),
              1);
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "Second - Out");
    // Index 1 is the place Second had when the dialog opened, although First is gone by now.
    EXPECT_EQ(m_pPrefs->GetMidiInDeviceIndex(), 1);
}

TEST_F(PreferencesDialogTest, AutomaticDetectionDisablesTheMenusUntilItIsTurnedOff) {
    Source("A", "Out");
    m_pPrefs->SetAutoDetect(true);
    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  EXPECT_FALSE(w.GetItemEnable(kT284, kIn));
                  EXPECT_FALSE(w.GetItemEnable(kT284, kOut));
                  EXPECT_EQ(w.GetItemValue(kT284, 8006), 1);
                  EXPECT_FALSE(w.ChooseMenuItem(kT284, kIn, 1));
                  w.Click(kT284, 8006);
                  EXPECT_TRUE(w.GetItemEnable(kT284, kIn));
                  EXPECT_TRUE(w.GetItemEnable(kT284, kOut));
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kIn, 1));
                  w.Click(kT284, 8006);
                  EXPECT_FALSE(w.GetItemEnable(kT284, kIn));
                  // Turned off once more before Cancel, so that the dialog differs from the stored
                  // setting; finding it still true afterwards shows that Cancel threw the change
                  // away.
                  w.Click(kT284, 8006);
                  w.Click(kT284, 8005);
              }),
              -1);
    EXPECT_TRUE(m_pPrefs->GetAutoDetect());
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "");
    // The close box is a cancel too.
    EXPECT_EQ(Run([](CHfcHeadlessDialogWindow& w) { w.PressCloseBox(); }), -1);
    EXPECT_TRUE(m_pPrefs->GetAutoDetect());
}

// Return is OK and Escape is Cancel wherever the focus is: on a check box Return does not toggle it.
TEST_F(PreferencesDialogTest, ReturnIsOkAndEscapeIsCancelWhereverTheFocusIs) {
    // A key that ends nothing leaves the dialog to its close box.
    auto press = [](CHfcHeadlessDialogWindow& w, const char* key) {
        if (w.PressKey(key)) return;
        ADD_FAILURE() << key << " does nothing";
        w.PressCloseBox();
    };
    Source("A", "Out");
    m_pPrefs->SetWarnBeforeTransmit(true);
    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kIn, 1));
                  // Focus on the check box is the hard case: a Return that toggled it would store
                  // false.
                  EXPECT_TRUE(w.SetFocus(kT284, 8002));
                  press(w, "Return");
              }),
              1);
    EXPECT_TRUE(m_pPrefs->GetWarnBeforeTransmit());
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "A - Out");

    EXPECT_EQ(Run([&](CHfcHeadlessDialogWindow& w) {
                  // Both changes differ from what the first run stored, so either one getting past
                  // Escape would be noticed below.
                  w.Click(kT284, 8002);
                  EXPECT_TRUE(w.ChooseMenuItem(kT284, kIn, 0));
                  press(w, "Escape");
              }),
              -1);
    EXPECT_TRUE(m_pPrefs->GetWarnBeforeTransmit());
    EXPECT_STREQ(m_pPrefs->GetMidiInDeviceName(), "A - Out");
}

}  // namespace
