// Linked into every test binary that edits the document: the history compares the whole document
// after each change, besides the parts the change names, and a part that changed unnamed fails the
// test that made the change. In the program a change is compared in the parts it names alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

#include "app/data/T2840UndoHistory.h"

namespace {

class UndoTouchedCheck : public ::testing::Environment {
public:
    void SetUp() override {
        CT2840UndoHistory::SetTouchedCheck([](uint32_t unnamed) {
            ADD_FAILURE() << "a change of the document did not name the parts it changed: 0x" << std::hex
                          << unnamed;
        });
    }
    void TearDown() override { CT2840UndoHistory::SetTouchedCheck(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const g_pUndoTouchedCheck =
    ::testing::AddGlobalTestEnvironment(new UndoTouchedCheck);

}  // namespace
