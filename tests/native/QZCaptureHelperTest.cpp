// The capture helper on the headless backend, which clears every target to the colour of
// the camera drawing it: captures, clips, saves, loads from a file and the watermark pass.
#include "native/QZCaptureHelper.h"

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace {

using engine::Color;
using engine::GameObject;

// The helper under test keeps its state in statics that outlive a test, so both ends of the
// fixture clear it. The small 64 by 48 screen gives every size check a known starting point.
class QZCaptureHelperTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(64, 48);
        engine::Renderer::SetBackend(std::make_shared<engine::HeadlessBackend>());
        QZCaptureHelper::ReleaseLastScreenshot();
        // Releasing the screenshot is not relied on for these two: a file name or a half-finished
        // watermark request left by an earlier test would otherwise steer this one.
        QZCaptureHelper::s_lastCSFromFileName.reset();
        QZCaptureHelper::s_watermarkInfo = AppendWatermarkInfo{};
        // True makes captures follow the screen size, and the two zeros are then not used as a
        // size: the first capture below comes out 64 by 48.
        QZCaptureHelper::SetCaptureScreenParm(true, 0, 0);
    }
    void TearDown() override {
        // The capture goes first, while the backend it was drawn with is still installed.
        QZCaptureHelper::ReleaseLastScreenshot();
        engine::Renderer::SetBackend(nullptr);
        EngineTest::TearDown();
    }

    // The tag is what lets the helper find this camera. A solid background matters because the
    // headless backend paints the whole target in it, so one pixel tells whose picture was
    // captured.
    engine::Camera* MainCamera(Color background = {0, 1, 0, 1}) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = static_cast<int>(engine::CameraClearFlags::SolidColor);
        cam->backgroundColor = background;
        return cam;
    }

    std::filesystem::path Temp(const std::string& name) { return dataDir / name; }
};

TEST_F(QZCaptureHelperTest, WithoutAMainCameraThereIsNothingToCapture) {
    EXPECT_EQ(QZCaptureHelper::CaptureScreen(false, -1), nullptr);
    EXPECT_EQ(logs.Count("YHUtils CaptureScreen: not found the mainCamera."), 1);
}

TEST_F(QZCaptureHelperTest, CapturesReuseTheTargetAndTheTextureUntilTheScreenChanges) {
    engine::Camera* cam = MainCamera();
    // 0x0F differs from the capture mask 1 << 3, which is 8, so a mask left behind by the capture
    // would show in the check below.
    cam->cullingMask = 0x0F;
    auto first = QZCaptureHelper::CaptureScreen(false, 1 << 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 64);
    EXPECT_EQ(first->height(), 48);
    EXPECT_EQ(first->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(first->GetPixel(10, 10), (Color{0, 1, 0, 1})) << "the camera's picture was copied in";
    EXPECT_EQ(cam->cullingMask, 0x0F) << "the mask is restored";
    EXPECT_EQ(cam->targetTexture, nullptr) << "the camera draws to the screen again";
    auto target = QZCaptureHelper::s_lastCSRender;

    // The layer mask is another one this time, but size and format are unchanged, and those decide
    // whether the texture is reused.
    auto second = QZCaptureHelper::CaptureScreen(false, -1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(QZCaptureHelper::s_lastCSRender, target);

    // Two things change for the third capture: the screen shrinks from 64 by 48 to 32 by 32, and
    // the flag true asks for an alpha channel, giving ARGB32 where false gave RGB24.
    engine::Screen::SetResolution(32, 32);
    auto third = QZCaptureHelper::CaptureScreen(true, -1);
    EXPECT_NE(third, first) << "a texture of the old screen size is made anew";
    EXPECT_EQ(third->format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(third->width(), 32);
    EXPECT_EQ(QZCaptureHelper::s_lastCSRender, target) << "the target is kept whatever its size";
    // Target and texture can differ in size from here on: the target is still 64 wide while the
    // texture is 32. Only a release drops the target.
    EXPECT_EQ(target->width(), 64);

    QZCaptureHelper::ReleaseLastScreenshot();
    EXPECT_EQ(QZCaptureHelper::s_lastCSRender, nullptr);
    EXPECT_EQ(QZCaptureHelper::GetLastScreenshotTexture2D(), nullptr);
}

// Clipping reads from the last capture, so without one it logs and returns null. A successful clip
// takes the place of the full picture, and later calls for the last screenshot get the clip.
TEST_F(QZCaptureHelperTest, ClipNeedsACaptureAndBecomesTheLastTexture) {
    EXPECT_EQ(QZCaptureHelper::ClipCaptureScreenTexture(0, 0, 8, 8, false), nullptr);
    EXPECT_EQ(logs.Count("Please use CaptureScreen before call me!"), 1);

    MainCamera({1, 0, 0, 1});
    QZCaptureHelper::CaptureScreen(false, -1);
    // The arguments are x, y, width and height: a 10 by 12 piece starting at (4, 6), well inside
    // the 64 by 48 capture.
    auto clip = QZCaptureHelper::ClipCaptureScreenTexture(4, 6, 10, 12, true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->width(), 10);
    EXPECT_EQ(clip->height(), 12);
    // Pixels count from zero, so (9, 11) is the far corner of a 10 by 12 clip.
    EXPECT_EQ(clip->GetPixel(9, 11), (Color{1, 0, 0, 1}));
    EXPECT_EQ(QZCaptureHelper::GetLastScreenshotTexture2D(), clip);
}

TEST_F(QZCaptureHelperTest, SavingEncodesTheCaptureOrCopiesTheLoadedFile) {
    // Before any capture or load both forms fail without throwing: the one given a path returns
    // false, the one that picks its own path returns no value.
    EXPECT_FALSE(QZCaptureHelper::SaveLastScreenshot(Temp("none.png").string(), false));
    EXPECT_EQ(QZCaptureHelper::SaveLastScreenshot(false), std::nullopt);

    MainCamera({0, 0, 1, 1});
    // False turns off following the screen, and the given 16 by 8 is used instead. The file read
    // back is therefore 16 wide although the screen is 64.
    QZCaptureHelper::SetCaptureScreenParm(false, 16, 8);
    QZCaptureHelper::CaptureScreen(false, -1);
    auto saved = QZCaptureHelper::SaveLastScreenshot(false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, QZCaptureHelper::GetTemporaryFolderPath() + "screenshot.png");
    auto back = engine::Texture2D::LoadFile(*saved, "back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 16);
    EXPECT_EQ(back->GetPixel(3, 3), (Color{0, 0, 1, 1}));

    // Bytes after the picture's end mark this file: a copy keeps them, an encoding would not.
    const std::string original = testsupport::ReadAll(*saved) + "trailing bytes";
    testsupport::WriteAll(Temp("earlier.png"), original);
    // The picture still decodes with the extra bytes, since a PNG reader stops at the end chunk.
    // From here the last screenshot comes from a file and no longer from a camera.
    auto loaded = QZCaptureHelper::CaptureScreenFromFile(Temp("earlier.png").string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 16);
    EXPECT_EQ(QZCaptureHelper::s_lastCSRender, nullptr) << "loading released the earlier capture";
    ASSERT_TRUE(QZCaptureHelper::SaveLastScreenshot(Temp("copy.png").string(), true));
    EXPECT_EQ(testsupport::ReadAll(Temp("copy.png")), original);

    // This save uses a fixed name of its own, so it does not overwrite screenshot.png in the same
    // folder.
    EXPECT_EQ(QZCaptureHelper::SaveTextureToTemporaryFolderPath(loaded), QZCaptureHelper::GetTemporaryFolderPath() + "temptexture.png");
    EXPECT_TRUE(std::filesystem::exists(QZCaptureHelper::GetTemporaryFolderPath() + "temptexture.png"));
}

TEST_F(QZCaptureHelperTest, AFileThatIsNotThereLeavesNoLastScreenshot) {
    // A failed load returns null and also leaves nothing behind to save, so the save that follows
    // must report false.
    EXPECT_EQ(QZCaptureHelper::CaptureScreenFromFile(Temp("absent.png").string()), nullptr);
    EXPECT_EQ(QZCaptureHelper::GetLastScreenshotTexture2D(), nullptr);
    EXPECT_FALSE(QZCaptureHelper::SaveLastScreenshot(Temp("copy.png").string(), false)) << "a failed copy is not a success";
}

// The last two arguments are the wait in seconds, 1, and the depth the camera gets during the
// pass, 5. A pass shows the mark and changes the depth, waits, hands over the texture once, then
// puts both back.
TEST_F(QZCaptureHelperTest, WatermarkPassCompletesTheFrameAfterItsWaitIsExceeded) {
    auto* mark = GameObject::Create("Watermark");
    mark->SetActive(false);
    int calls = 0;
    // With no capture yet the request is refused: one log line, nothing armed, the mark still
    // hidden. The callback is not run either, which the zero count in the loop below confirms.
    QZCaptureHelper::AppendWatermarkTemplate(mark, [&](std::shared_ptr<engine::Texture2D>) { ++calls; }, 1, 5);
    EXPECT_EQ(logs.Count("Please use CaptureScreen before call me!"), 1);
    EXPECT_FALSE(QZCaptureHelper::s_watermarkInfo.NeedAppendWatermark);
    EXPECT_FALSE(mark->activeSelf());

    engine::Camera* cam = MainCamera();
    // Any value other than 5 would do here; it makes both the change and the later restore
    // visible.
    cam->depth = -1;
    QZCaptureHelper::CaptureScreen(false, -1);
    std::shared_ptr<engine::Texture2D> delivered;
    QZCaptureHelper::AppendWatermarkTemplate(mark, [&](std::shared_ptr<engine::Texture2D> t) { ++calls, delivered = t; }, 1, 5);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(cam->depth, 5);
    // 0.25 s frames: 1 s has passed after frame 4 and is exceeded in frame 5.
    for (int frame = 1; frame <= 5; ++frame) {
        Step(1, 0.25f);
        // The test drives the pass by hand, one late update after each engine step, so the number
        // of calls is exactly the number of frames.
        QZCaptureHelper::LateUpdateAppendWatermark();
        EXPECT_EQ(calls, 0) << "frame " << frame;
    }
    // Frame 5 ends at 1.25 s, past the 1 s wait, yet nothing is delivered in it. The callback
    // comes one late update later, in frame 6, at 1.5 s.
    Step(1, 0.25f);
    QZCaptureHelper::LateUpdateAppendWatermark();
    EXPECT_EQ(calls, 1);
    // The callback gets the same object the helper holds as its last screenshot, not a separate
    // copy.
    EXPECT_EQ(delivered, QZCaptureHelper::GetLastScreenshotTexture2D());
    EXPECT_EQ(cam->depth, -1);
    EXPECT_FALSE(mark->activeSelf());
    Step(1, 0.25f);
    QZCaptureHelper::LateUpdateAppendWatermark();
    EXPECT_EQ(calls, 1) << "one pass, one call";
}

// The tree is built up step by step: null gives null, a child without an image gives null, and an
// image two levels down is not found.
TEST_F(QZCaptureHelperTest, WatermarkTextureIsTheFirstChildWithAnImage) {
    EXPECT_EQ(QZCaptureHelper::GetWatermarkTemplateTexture(nullptr), nullptr);
    auto* mark = GameObject::Create("Watermark");
    auto* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(mark->transform(), false);
    EXPECT_EQ(QZCaptureHelper::GetWatermarkTemplateTexture(mark), nullptr);
    auto* grandchild = GameObject::Create("Deep");
    grandchild->transform()->SetParent(plain->transform(), false);
    grandchild->AddComponent<engine::Image>();
    EXPECT_EQ(QZCaptureHelper::GetWatermarkTemplateTexture(mark), nullptr) << "only direct children count";
    // Logo is added after Plain, so finding it shows that a child without an image is skipped and
    // does not end the search.
    auto* logo = GameObject::Create("Logo");
    logo->transform()->SetParent(mark->transform(), false);
    logo->AddComponent<engine::Image>();
    EXPECT_EQ(QZCaptureHelper::GetWatermarkTemplateTexture(mark), logo);
}

}  // namespace
