// The 3D pass as drawn: primitive shapes in their colours, lit, with linear fog, through a
// camera's culling mask, and into a render texture.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/PictureFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshPrimitive;
using engine::Vector3;

// Tests build the scene, adjust cameras, layers or renderers, and then step and read pixels. The
// pointers below are filled by BuildScene and refer to objects of the current test only.
class ScenePictureTest : public picturetest::PictureTest {
protected:
    // Fog and ambient light are static settings, so they are reset to keep one test's values from
    // changing the next one's picture.
    void TearDown() override {
        engine::RenderSettings::Reset();
        PictureTest::TearDown();
    }

    engine::Camera* MakeCamera(const Vector3& at) {
        auto* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = static_cast<int>(engine::CameraClearFlags::SolidColor);
        cam->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
        return cam;
    }

    GameObject* Shape(const std::string& name, MeshPrimitive mesh, const Vector3& at, const Color& color, const Vector3& scale = Vector3(1)) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetColor(color);
        return go;
    }

    // The 3D scene of the reference: a floor, a red cube and a green sphere near the camera,
    // a blue capsule deep in the fog, lit from above on the left.
    void BuildScene() {
        camera = MakeCamera({0, 1.5f, -6});
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(engine::math::Euler({50, 30, 0}));
        sun->AddComponent<engine::Light>();
        Shape("Floor", MeshPrimitive::Plane, {0, 0, 5}, {0.7f, 0.7f, 0.7f, 1}, {2, 1, 4});
        cube = Shape("Cube", MeshPrimitive::Cube, {-1.2f, 0.5f, -2}, {1, 0, 0, 1});
        sphere = Shape("Sphere", MeshPrimitive::Sphere, {1.2f, 0.5f, -2}, {0, 1, 0, 1});
        capsule = Shape("Capsule", MeshPrimitive::Capsule, {0, 1, 16}, {0, 0, 1, 1});
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogMode = engine::FogMode::Linear;
        engine::RenderSettings::fogColor = {0.8f, 0.8f, 0.9f, 1};
        engine::RenderSettings::fogStartDistance = 6;
        engine::RenderSettings::fogEndDistance = 26;
    }

    // Finds the pixel that shows a world point. Given a shape's centre it returns the colour of
    // the front surface, since the centre projects inside the shape's outline. The camera must not
    // have moved since the picture was drawn.
    Color PixelAt(const engine::Texture2D& shot, const Vector3& world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    engine::Camera* camera = nullptr;
    GameObject* cube = nullptr;
    GameObject* sphere = nullptr;
    GameObject* capsule = nullptr;
};

TEST_F(ScenePictureTest, ShapesColoursLightAndFogMatchTheReference) {
    OpenWindow(128, 128);
    BuildScene();
    Step();
    engine::Texture2D shot = Screenshot();
    ExpectMatchesReference(shot, "scene_shapes_fog");

    const Color c = PixelAt(shot, cube->transform()->position());
    EXPECT_GT(c.r, 0.3f);
    EXPECT_LT(c.g, 0.1f);
    const Color s = PixelAt(shot, sphere->transform()->position());
    EXPECT_GT(s.g, 0.3f);
    EXPECT_LT(s.r, 0.1f);
    // 22 units away, 16 into a fog of 20: mostly fog, a little blue.
    const Color far = PixelAt(shot, capsule->transform()->position());
    const float fog = engine::RenderSettings::FogFactor(glm::length(capsule->transform()->position() - camera->transform()->position()));
    // The capsule has no red of its own, so red there comes from the fog alone. The factor is
    // about (26 - 22) / 20 = 0.2, which gives 0.8 * 0.8 = 0.64.
    EXPECT_NEAR(far.r, 0.8f * (1 - fog), 0.05f);
    EXPECT_GT(far.b, far.r) << "some of the capsule's blue shows through the fog";
    // y counts upwards, so row 127 is the top of the picture, above all the shapes.
    EXPECT_TRUE(Near(shot.GetPixel(64, 127), 0.1f, 0.1f, 0.2f)) << "the sky is the camera's background";
}

TEST_F(ScenePictureTest, CullingMaskAndLayersChooseWhatACameraDraws) {
    OpenWindow(128, 128);
    BuildScene();
    cube->SetLayer(5);
    // All bits are set except that of layer 5, so everything but the cube is still drawn.
    camera->cullingMask = ~(1 << 5);
    Step();
    engine::Texture2D shot = Screenshot();
    const Color c = PixelAt(shot, cube->transform()->position());
    // Floor, fog and sky all have equal red and green, so a small difference means that the cube
    // is absent, however bright the background is.
    EXPECT_LT(c.r - c.g, 0.1f) << "the cube's layer is not in the camera's mask: the floor shows";

    // With all bits set the cube must come back in the next frame, while the sphere is now turned
    // off by its renderer and not by a layer.
    camera->cullingMask = -1;
    sphere->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    Step();
    shot = Screenshot();
    EXPECT_GT(PixelAt(shot, cube->transform()->position()).r, 0.3f);
    const Color s = PixelAt(shot, sphere->transform()->position());
    EXPECT_LT(s.g - s.r, 0.1f) << "a disabled renderer draws nothing";
}

TEST_F(ScenePictureTest, CamerasDrawInDepthOrderAndIntoRenderTextures) {
    OpenWindow(128, 128);
    BuildScene();
    // A second camera over the first, clearing only depth: its magenta cube covers all.
    engine::Camera* top = MakeCamera({0, 0, -100});
    top->depth = 1;
    // Clearing only depth keeps the first camera's colours on the screen, while its depth values
    // can no longer hide what this camera draws.
    top->clearFlags = static_cast<int>(engine::CameraClearFlags::Depth);
    top->cullingMask = 1 << 7;
    // The cube's front face is 2.5 units from the camera, where half the view is about 1.44 high.
    // The cube reaches 2 each way, so it fills the picture.
    Shape("Cover", MeshPrimitive::Cube, {0, 0, -97}, {1, 0, 1, 1}, {4, 4, 1})->SetLayer(7);
    // The two masks share no layer, so magenta on the screen can only have come from the second
    // camera.
    camera->cullingMask = ~(1 << 7);
    Step();
    EXPECT_TRUE(Near(Screenshot().GetPixel(64, 64), 1, 0, 1, 0.3f)) << "the deeper camera draws last";

    // Into a render texture instead: the screen keeps only the first camera.
    auto target = std::make_shared<engine::RenderTexture>(48, 32);
    top->targetTexture = target;
    Step();
    engine::Texture2D shot = Screenshot();
    EXPECT_FALSE(Near(shot.GetPixel(64, 64), 1, 0, 1, 0.3f));
    engine::Texture2D read(48, 32);
    // Makes ReadPixels read the texture instead of the screen. It is unset again afterwards so
    // that later reads do not come from this texture.
    engine::RenderTexture::SetActive(target.get());
    read.ReadPixels({0, 0, 48, 32}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(read.GetPixel(24, 16), 1, 0, 1, 0.3f)) << "the camera drew into its texture";
}

TEST_F(ScenePictureTest, MissingMeshDrawsAMagentaPlaceholder) {
    OpenWindow(128, 128);
    camera = MakeCamera({0, 0, -3});
    // Full white ambient light keeps the surface from being darkened, which allows a tight
    // tolerance on the colour below.
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    auto* go = GameObject::Create("Lost");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->meshAsset = engine::Mesh::MissingPlaceholder();
    // The renderer is set to green on purpose: magenta in the picture shows that the placeholder
    // ignores the renderer's colour.
    r->SetColor({0, 1, 0, 1});
    Step();
    EXPECT_TRUE(Near(Screenshot().GetPixel(64, 64), 1, 0, 1, 0.1f));
}

}  // namespace
