#include "framework/core/EfResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/EfFontManagerSingleton.h"
#include "framework/core/EfResourceManagerSingleton.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/ui/HfcBmp.h"
#include "tests/support/PngTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// Three names in fields of 16 bytes; "Broken" and "Missing" have no picture that decodes.
class CTestResourceManager : public CEfResourceManagerSingleton<CTestResourceManager> {
public:
    const char* GetBmpNames(long* count, long* stride) override {
        static const char kNames[3][16] = {"Dot", "Broken", "Missing"};
        *count = 3;
        *stride = 16;
        return &kNames[0][0];
    }
};

class EfResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Dot", EncodeTestPngArgb(1, 1, {0xFF112233}));
        Write("Broken", {0x89, 'P', 'N', 'G'});
        HfcMacSetBundle(m_mDir.Path().c_str());
        m_pManager = CTestResourceManager::CreateInstance();
        ASSERT_NE(m_pManager, nullptr);
    }
    void TearDown() override {
        while (CTestResourceManager::GetRefCount() > 0) CTestResourceManager::DestroyInstance();
        HfcMacSetBundle(nullptr);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(m_mDir.PathOf(name + ".png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    CTestTempDir m_mDir;
    CTestResourceManager* m_pManager = nullptr;
};

TEST_F(EfResourceManagerTest, APictureIsDecodedOnItsFirstRequestAndKept) {
    EXPECT_EQ(m_pManager->GetCount(), 3);
    for (long i = 0; i < 3; ++i) EXPECT_FALSE(m_pManager->IsLoaded(i)) << i;
    EXPECT_EQ(GetResourceManager(), m_pManager);

    CHfcBmp* dot = GetBitmap("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(m_pManager->IsLoaded(0));
    EXPECT_FALSE(m_pManager->IsLoaded(1));
    EXPECT_EQ(dot->GetPixel(0, 0), 0xFF112233u);
    // A later change of the file is not seen: the first decoding is kept and shared.
    Write("Dot", EncodeTestPngArgb(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(GetBitmap("Dot"), dot);
    EXPECT_EQ(GetBitmap(0), dot);
    EXPECT_EQ(dot->GetWidth(), 1);
}

TEST_F(EfResourceManagerTest, AMissingOrBrokenPictureIsTriedOnceAndStaysEmpty) {
    for (const char* name : {"Broken", "Missing"}) {
        CHfcBmp* bmp = GetBitmap(name);
        ASSERT_NE(bmp, nullptr) << name;
        EXPECT_EQ(bmp->GetWidth(), 0) << name;
        Write(name, EncodeTestPngArgb(1, 1, {0xFFFFFFFF}));
        EXPECT_EQ(GetBitmap(name)->GetWidth(), 0) << name << " was decoded a second time";
    }
    EXPECT_EQ(GetBitmap("Unknown"), nullptr);
    EXPECT_EQ(GetBitmap(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(m_pManager->GetBmp(3L), nullptr);
    EXPECT_EQ(m_pManager->GetBmp(-1L), nullptr);
}

TEST_F(EfResourceManagerTest, TheManagerLivesUntilItsLastUserLetsGo) {
    CHfcBmp* dot = GetBitmap("Dot");
    EXPECT_EQ(CTestResourceManager::CreateInstance(), m_pManager);
    EXPECT_EQ(CTestResourceManager::GetRefCount(), 2);
    CTestResourceManager::DestroyInstance();
    EXPECT_EQ(GetBitmap("Dot"), dot);
    CTestResourceManager::DestroyInstance();
    EXPECT_EQ(GetResourceManager(), nullptr);
    EXPECT_EQ(GetBitmap("Dot"), nullptr);
    CTestResourceManager::DestroyInstance();
    EXPECT_EQ(CTestResourceManager::GetRefCount(), 0);
}

class CTestFontManager : public CEfFontManagerSingleton<CTestFontManager> {};

TEST(EfFontManagerTest, FontsAreFoundByTheNameTheyWereAddedUnder) {
    CTestFontManager* manager = CTestFontManager::CreateInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetBmpFontInfo("Any"), nullptr);
    tagHfcBmpFontInfo font{};
    font.iCellHeight = 12;
    font.aiAdvance['a'] = 7;
    EXPECT_TRUE(manager->AddFont(font, "First"));
    font.iCellHeight = 13;
    EXPECT_TRUE(manager->AddFont(font, "Second"));
    EXPECT_TRUE(manager->AddFont(font, "First"));  // the first font keeps the name
    EXPECT_FALSE(manager->AddFont(font, nullptr));
    EXPECT_EQ(manager->GetCount(), 3);
    ASSERT_NE(GetBmpFontInfo("First"), nullptr);
    EXPECT_EQ(GetBmpFontInfo("First")->iCellHeight, 12);
    EXPECT_EQ(GetBmpFontInfo("First")->aiAdvance['a'], 7);
    EXPECT_EQ(GetBmpFontInfo("Second")->iCellHeight, 13);
    EXPECT_EQ(GetBmpFontInfo(1), GetBmpFontInfo("Second"));
    EXPECT_EQ(GetBmpFontInfo(3), nullptr);
    EXPECT_EQ(GetBmpFontInfo("first"), nullptr);
    CTestFontManager::DestroyInstance();
    EXPECT_EQ(GetFontManager(), nullptr);
    EXPECT_EQ(GetBmpFontInfo("First"), nullptr);
}

// At a scale the pictures come from that scale's set, sized for the page size of the plain picture:
// one drawn for another size is refused rather than shown, and one never asked for is decoded at
// the scale when it first is.
TEST_F(EfResourceManagerTest, ANewScaleDecodesThePicturesAskedForFromItsOwnSetIntoTheSameBitmaps) {
    CHfcBmp* dot = GetBitmap("Dot");
    ASSERT_EQ(dot->GetWidth(), 1);
    Write("Dot@150", EncodeTestPngArgb(2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}));
    Write("Broken@150", EncodeTestPngArgb(1, 1, {0xFFFFFFFF}));
    Write("Dot@125", EncodeTestPngArgb(2, 2, {1, 2, 3, 4}));  // round(1.25) is 1: not this set's
    m_pManager->SetScale({6});
    EXPECT_EQ(GetBitmap("Dot"), dot);
    EXPECT_EQ(dot->GetDeviceWidth(), 2);
    EXPECT_EQ(dot->GetWidth(), 1);
    EXPECT_EQ(dot->GetPixel(1, 1), 0xFF040404u);
    EXPECT_EQ(GetBitmap("Broken")->GetWidth(), 0) << "a scaled picture stood in for a broken plain one";
    m_pManager->SetScale({5});
    EXPECT_EQ(dot->GetWidth(), 0) << "a picture of the wrong size was taken";
    m_pManager->SetScale({});
    EXPECT_EQ(dot->GetWidth(), 1);
    EXPECT_EQ(dot->GetPixel(0, 0), 0xFF112233u);
}

// The pictures of a scale ahead are decoded beforehand, one a call, and a step to that scale takes
// them as they were decoded, without reading the files again; the scale left keeps its pictures
// for the step back, and the sets of scales neither ahead nor left are let go.
TEST_F(EfResourceManagerTest, AStepTakesThePicturesDecodedAheadAndKeepsThoseOfTheScaleLeft) {
    CHfcBmp* dot = GetBitmap("Dot");
    Write("Dot@150", EncodeTestPngArgb(2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}));
    m_pManager->SetScalesAhead({{6}, {5}});
    EXPECT_FALSE(m_pManager->IsReadyAt(0, {6}));
    EXPECT_TRUE(m_pManager->DecodeAhead());  // Dot at 150 %
    EXPECT_TRUE(m_pManager->DecodeAhead());  // Dot at 125 %, which has no picture
    EXPECT_FALSE(m_pManager->DecodeAhead());
    EXPECT_TRUE(m_pManager->IsReadyAt(0, {6}));
    EXPECT_FALSE(m_pManager->IsReadyAt(1, {6})) << "a picture never asked for was decoded ahead";
    // Changed files are not read at the step: what was decoded ahead is shown.
    Write("Dot@150", EncodeTestPngArgb(2, 2, {0xFF0A0A0A, 0, 0, 0}));
    Write("Dot", EncodeTestPngArgb(1, 1, {0xFF445566}));
    m_pManager->SetScale({6});
    EXPECT_EQ(GetBitmap("Dot"), dot);
    EXPECT_EQ(dot->GetDeviceWidth(), 2);
    EXPECT_EQ(dot->GetPixel(1, 1), 0xFF040404u);
    m_pManager->SetScalesAhead({{4}});
    EXPECT_FALSE(m_pManager->IsReadyAt(0, {5})) << "a set was kept though no longer ahead";
    EXPECT_TRUE(m_pManager->IsReadyAt(0, {})) << "the scale left was not kept";
    m_pManager->SetScale({});
    EXPECT_EQ(dot->GetPixel(0, 0), 0xFF112233u);
    EXPECT_TRUE(m_pManager->IsReadyAt(0, {6})) << "the step back was not kept until the next scales ahead";
    m_pManager->SetScalesAhead({});
    EXPECT_FALSE(m_pManager->IsReadyAt(0, {6})) << "a set neither ahead nor the present one was kept";
    // A set neither ahead nor just left is let go: 150 % is decoded again from its file.
    m_pManager->SetScale({5});
    m_pManager->SetScale({});
    EXPECT_FALSE(m_pManager->IsReadyAt(0, {6}));
    EXPECT_EQ(dot->GetPixel(0, 0), 0xFF112233u);
    m_pManager->SetScale({6});
    EXPECT_EQ(dot->GetPixel(0, 0), 0xFF0A0A0Au);
}

}  // namespace
