#include "platform/core/HfcRollbackCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class HfcRollbackCopyTest : public ::testing::Test {
protected:
    void SetUp() override { CHfcRollbackCopy::SetFolder(m_cDir.PathOf("state/rollback")); }
    void TearDown() override { CHfcRollbackCopy::SetFolder(""); }

    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("state/rollback")))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Keeps the rollback copy of the file before newText goes over it, as a save in place does.
    // The copy is left as a saver that stopped leaves it, unless held.
    bool KeepCopy(const std::string& path, const std::string& newText, CHfcRollbackCopy* held = nullptr) {
        const int file = open(path.c_str(), O_RDWR);
        const int content = memfd_create("new", 0);
        const bool written =
            content >= 0 && write(content, newText.data(), newText.size()) == ssize_t(newText.size());
        CHfcRollbackCopy own;
        CHfcRollbackCopy* copy = held ? held : &own;
        const bool kept = file >= 0 && written && copy->Keep(file, path, content, off_t(newText.size()));
        if (file >= 0) close(file);
        if (content >= 0) close(content);
        return kept;
    }

    CTestTempDir m_cDir{"zq7-rollback"};
};

// What the file holds when the next program looks, and what that does with the copy.
TEST_F(HfcRollbackCopyTest, ALeftCopyPutsBackOnlyAFileLeftHalfWritten) {
    const std::string oldText(3 << 20, 'o');  // more than one piece of the copy
    const std::string newText = "the new content";
    struct {
        const char* what;
        std::function<void(const std::string&)> leave;  // what the stopped save left of the file
        std::string after;
        bool putBack;
    } cases[] = {
        {"not yet written", [](const std::string&) {}, oldText, false},
        {"written whole", [&](const std::string& p) { Write(p, newText); }, newText, false},
        {"half written", [&](const std::string& p) { Write(p, newText + oldText.substr(newText.size())); },
         oldText, true},
        {"cut short", [&](const std::string& p) { Write(p, oldText.substr(0, 100)); }, oldText, true},
        // Another file in its place since: not ours to write over.
        {"replaced",
         [&](const std::string& p) {
             Write(p + ".other", "another program's");
             std::rename((p + ".other").c_str(), p.c_str());
         },
         "another program's", false},
    };
    for (const auto& c : cases) {
        const std::string path = Path("doc");
        Write(path, oldText);
        ASSERT_TRUE(KeepCopy(path, newText)) << c.what;
        ASSERT_EQ(Copies().size(), 1u) << c.what;
        c.leave(path);
        const std::vector<std::string> back = CHfcRollbackCopy::PutBackLeftCopies();
        EXPECT_EQ(back, c.putBack ? std::vector<std::string>{path} : std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(Read(path) == c.after) << c.what;
        EXPECT_EQ(Copies(), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(HfcRollbackCopyTest, ACopyIsLeftAloneWhileItsSaverRunsAndForAnotherFile) {
    Write(Path("doc"), "old");
    Write(Path("other"), "other");
    CHfcRollbackCopy held;
    ASSERT_TRUE(KeepCopy(Path("doc"), "new", &held));
    Write(Path("doc"), "ne");
    EXPECT_EQ(CHfcRollbackCopy::PutBackLeftCopies(), std::vector<std::string>{});
    EXPECT_EQ(Read(Path("doc")), "ne");
    held.Leave();
    // Asked for another file, it stays; for its own, it puts back.
    EXPECT_EQ(CHfcRollbackCopy::PutBackLeftCopies(Path("other").c_str()), std::vector<std::string>{});
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_EQ(CHfcRollbackCopy::PutBackLeftCopies(Path("doc").c_str()),
              std::vector<std::string>{Path("doc")});
    EXPECT_EQ(Read(Path("doc")), "old");
    // Dropped once the new content is on the disk: nothing left.
    ASSERT_TRUE(KeepCopy(Path("doc"), "new", &held));
    held.Drop();
    EXPECT_EQ(Copies(), std::vector<std::string>{});
}

}  // namespace
