/*
 * Reads images through FileHelper from a loopback server, once with the blocking call and once as
 * a coroutine stepped by engine frames. The server offers one valid PNG, built in memory, and one
 * body that only claims to be an image. Results are checked by size, pixel values and name,
 * failures by a null texture and the number of error lines.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "base/FileHelper.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Texture2D.h"
#include "tests/base/LocalServer.h"
#include "tests/support/EngineTest.h"

namespace {

// A 2x1 PNG: red, then blue.
std::string TwoPixelPng() {
    const unsigned char pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    int length = 0;
    // Four channels of one byte make a row of two pixels 8 bytes long, which is the stride passed
    // here.
    unsigned char* png = stbi_write_png_to_mem(pixels, 8, 2, 1, 4, &length);
    std::string bytes(reinterpret_cast<const char*>(png), static_cast<std::size_t>(length));
    // The encoder's buffer belongs to the caller; the string has copied it by now.
    STBIW_FREE(png);
    return bytes;
}

// Coroutines need a component to run on, and this one adds nothing of its own.
class Host : public engine::Component {};

class TextureReadTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.server().Get("/icons/red.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TwoPixelPng(), "image/png");
        });
        // Answers successfully with an image type, so the failure can only come from decoding.
        server.server().Get("/icons/junk.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not an image", "image/png");
        });
        server.Start();
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }
    LocalServer server;
    Host* host = nullptr;
};

TEST_F(TextureReadTest, AddressesLoadAsTextures) {
    std::shared_ptr<engine::Texture2D> texture = FileHelper::ReadTexture(server.Url("/icons/red.png"));
    ASSERT_NE(texture, nullptr) << logs.Dump();
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    // The name is the last part of the address without its extension.
    EXPECT_EQ(texture->name(), "red");
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).r, 1.f);
    EXPECT_FLOAT_EQ(texture->GetPixel(1, 0).b, 1.f);

    engine::Application::SetStreamingAssetsPath(server.Url("/icons"));
    bool called = false;
    std::shared_ptr<engine::Texture2D> stepped;
    host->StartCoroutine(FileHelper::ReadStreamingAssetsTexture("red.png", [&](std::shared_ptr<engine::Texture2D> t) {
        called = true;
        stepped = std::move(t);
    }));
    // The transfer runs in real time while Step advances frames, so the number of frames needed is
    // not fixed; the limit turns a hang into a failure.
    for (int i = 0; i < 100000 && !called; ++i) Step();
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(stepped->width(), 2);
    // A download must not leave temporary files behind.
    EXPECT_TRUE(std::filesystem::is_empty(engine::Application::temporaryCachePath()));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(TextureReadTest, OtherPathsAndFailuresGiveNull) {
    // A plain path is not an address: null comes back without an error line, unlike the failed
    // addresses below.
    EXPECT_EQ(FileHelper::ReadTexture((dataDir / "red.png").string()), nullptr);
    bool called = false;
    host->StartCoroutine(FileHelper::ReadTexture((dataDir / "red.png").string(), [&](std::shared_ptr<engine::Texture2D> t) {
        called = true;
        EXPECT_EQ(t, nullptr);
    }));
    // No Step has run yet, so the callback must have come from within StartCoroutine.
    EXPECT_TRUE(called);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);

    for (const char* path : {"/icons/missing.png", "/icons/junk.png"}) {
        logs.Clear();
        EXPECT_EQ(FileHelper::ReadTexture(server.Url(path)), nullptr) << path;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << path << "\n" << logs.Dump();
    }
}

}  // namespace
