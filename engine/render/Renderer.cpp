/*
 * Turns the scene into plain RenderFrame values and hands them to the one installed backend.
 * SetBackend hooks DrawFrame into the engine's Draw phase; DrawFrame builds a frame for cameras
 * with a render texture and then one for the screen, and BuildFrame calls BuildPass for each
 * camera it picks. BuildPass culls and sorts meshes and particles and lays the canvas items over
 * them. The backend, its system token and the cached blended meshes share one static State;
 * without a backend nothing is drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiMesher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<RenderBackend> backend;
    // Handle of the registered draw system; -1 while there is none.
    int token = -1;
    // Blended copies of skinned meshes, rebuilt when the weights change.
    struct Blended {
        Ref<Component> owner;
        std::vector<float> weights;
        std::shared_ptr<Mesh> mesh;
    };
    // Keyed by address, which a later renderer may reuse, so owner is checked as well; DrawFrame
    // drops entries whose owner is gone.
    std::map<const SkinnedMeshRenderer*, Blended> blended;
};

State& S() {
    static State s;
    return s;
}

// How far in front of and behind an overlay canvas's plane its models may reach, pixels.
constexpr float kOverlayDepth = 100000;

// The view is the inverse of the camera's placement. Only position and rotation go in, so a scaled
// camera object does not scale the picture.
glm::mat4 ViewOf(const Camera& cam) {
    const Transform* t = cam.transform();
    glm::mat4 world = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(world);
}

// Cameras look along +z with +y up; the projections are left-handed to match.
glm::mat4 ProjectionOf(const Camera& cam, float aspect) {
    // Forces near above 0 and far beyond near, since the projections divide by their difference.
    const float n = std::max(cam.nearClipPlane, 1e-4f), f = std::max(cam.farClipPlane, n + 1e-3f);
    if (cam.orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 1.6 shows 16 x 10 units.
        const float h = cam.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(std::clamp(cam.fieldOfView, 0.01f, 179.f) * math::Deg2Rad, aspect, n, f);
}

// Bit n of the mask stands for layer n; the & 31 keeps the shift within 32 bits.
bool Sees(const Camera& cam, const GameObject* go) { return (cam.cullingMask & (1 << (go->layer() & 31))) != 0; }

// A sphere against the view volume of a view-projection matrix (planes from its rows).
bool InView(const glm::mat4& viewProj, const Vector3& center, float radius) {
    // GLM stores columns, so the transposed matrix gives the rows as m[0] to m[3]. A point is
    // inside when -w <= x <= w, and likewise for y and z; each of the six bounds is a sum or
    // difference of row 3 and another row.
    const glm::mat4 m = glm::transpose(viewProj);
    const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vector4& p : planes) {
        // The planes are not normalised, so the value must be divided by this length to compare it
        // with a radius in world units.
        const float len = glm::length(Vector3(p));
        if (len <= 0) continue;
        // Rejects a sphere only when it lies wholly behind one plane. One near a corner may pass
        // although it is out of sight, which costs a draw but never loses a visible mesh.
        if ((glm::dot(Vector3(p), center) + p.w) / len < -radius) return false;
    }
    return true;
}

// Returns the source itself when no weight is set, otherwise a deformed copy that is reused while
// the owner and the weights stay the same. The source is shared between renderers and must not be
// changed here.
std::shared_ptr<const Mesh> BlendedMesh(const SkinnedMeshRenderer& smr, const std::shared_ptr<Mesh>& source) {
    bool any = false;
    for (float w : smr.blendShapeWeights) any = any || w != 0;
    if (!any || source->blendShapes.empty()) return source;
    auto& entry = S().blended[&smr];
    if (entry.owner.get() == &smr && entry.weights == smr.blendShapeWeights && entry.mesh) return entry.mesh;
    entry.owner = const_cast<SkinnedMeshRenderer*>(&smr);
    entry.weights = smr.blendShapeWeights;
    auto mesh = std::make_shared<Mesh>(*source);
    mesh->blendShapes.clear();
    // Names and weights pair up by position; a surplus in either list is ignored.
    for (std::size_t i = 0; i < smr.blendShapeNames.size() && i < smr.blendShapeWeights.size(); ++i) {
        // Weights are percentages: 50 adds half of each offset. Several shapes add up on the same
        // positions, and the normals stay those of the source.
        const float w = smr.blendShapeWeights[i] / 100.f;
        if (w == 0) continue;
        for (const auto& shape : source->blendShapes) {
            if (shape.name != smr.blendShapeNames[i]) continue;
            for (std::size_t v = 0; v < mesh->positions.size() && v < shape.deltas.size(); ++v) mesh->positions[v] += shape.deltas[v] * w;
        }
    }
    // Blending can push vertices outside the source's sphere, and BuildPass culls by this one.
    mesh->RecalculateBounds();
    entry.mesh = mesh;
    return mesh;
}

// Particles drawn from the system's values and its clock: evenly emitted, each flying
// along its own direction in a cone around the object's forward, fading out with age.
void AddParticles(const ParticleSystem& ps, const Camera& cam, std::vector<MeshDraw>& out) {
    // A paused system is still drawn, standing still; a stopped one vanishes at once.
    if (!ps.isPlaying() && !ps.isPaused()) return;
    const float rate = ps.emissionRate, life = ps.startLifetime, now = ps.time();
    if (rate <= 0 || life <= 0) return;
    // Particle k is born at k / rate. At time 2.05 with rate 10 the newest is 20, born at 2.0 and
    // 0.05 seconds old.
    const int newest = static_cast<int>(std::floor(now * rate));
    // The smallest limit wins: particles born so far, those that can be alive at once, the
    // system's own maximum, and 64 per system. In the example with a lifetime of 5 that is min(21,
    // 50, 1000, 64) = 21. Counting back from the newest means a limit leaves out the oldest.
    const int count = std::min({newest + 1, static_cast<int>(std::ceil(life * rate)), ps.maxParticles, 64});
    const Transform* t = ps.transform();
    const glm::mat4 facing = glm::mat4_cast(cam.transform()->rotation());
    auto quad = Mesh::Primitive(MeshPrimitive::Quad);
    for (int i = 0; i < count; ++i) {
        const int k = newest - i;
        const float age = now - static_cast<float>(k) / rate;
        if (age < 0 || age >= life) continue;
        // Scrambles the particle number into a direction. The same k gives the same result in each
        // frame, so a particle flies straight although nothing about it is stored.
        unsigned h = static_cast<unsigned>(k) * 2654435761u;
        // 0 to 6.282 radians, one turn around the forward axis.
        const float a = static_cast<float>(h % 6283u) / 1000.f;
        // Sideways part against a forward part of 1: below 0.45, so at most about 24 degrees off
        // forward.
        const float spread = static_cast<float>((h >> 13) % 1000u) / 1000.f * 0.45f;
        const Vector3 local{std::cos(a) * spread, std::sin(a) * spread, 1};
        const Vector3 dir = glm::normalize(t->rotation() * local);
        // Starts from where the emitter is now, so particles already in flight move along with it.
        const Vector3 pos = t->position() + dir * ps.startSpeed * age;
        MeshDraw d;
        d.mesh = quad;
        // Takes the camera's rotation, which turns the quad's -z side towards the viewer.
        d.model = glm::translate(glm::mat4(1), pos) * facing * glm::scale(glm::mat4(1), Vector3(ps.startSize));
        d.color = ps.startColor;
        d.color.a *= 1 - age / life;
        d.transparent = true;
        d.unlit = true;
        d.layer = ps.gameObject()->layer();
        out.push_back(std::move(d));
    }
}

// The scene's one directional light (a default one when there is none) and the ambient.
void SetLight(CameraPass& pass) {
    if (Light* light = Light::main()) {
        pass.lightDirection = light->transform()->forward();
        // Intensity is multiplied into the colour, as the pass has no field for it.
        pass.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity, 1};
    } else {
        pass.lightDirection = glm::normalize(Vector3(0.3f, -1.f, 0.5f));
        pass.lightColor = {0.8f, 0.8f, 0.8f, 1};
    }
    pass.ambient = RenderSettings::ambientLight;
}

// The renderer's mesh, placed and coloured; false when it has no mesh to draw.
bool MakeDraw(const MeshRenderer& r, MeshDraw& d) {
    std::shared_ptr<const Mesh> mesh;
    // A mesh asset takes precedence over the primitive, and only a skinned renderer needs
    // blending.
    if (r.meshAsset) {
        auto* smr = dynamic_cast<const SkinnedMeshRenderer*>(&r);
        mesh = smr ? BlendedMesh(*smr, r.meshAsset) : r.meshAsset;
    } else {
        mesh = Mesh::Primitive(r.mesh);
    }
    if (!mesh) return false;
    d.model = r.transform()->localToWorldMatrix();
    d.mesh = mesh;
    d.color = r.material.color;
    d.texture = r.material.mainTexture;
    // Overrides the material and must come before the alpha test below, so the placeholder is
    // drawn opaque whatever alpha the material has.
    if (mesh->isPlaceholder()) {
        d.color = {1, 0, 1, 1};
        d.texture = nullptr;
    }
    // Asks first, because GetFloat answers 0 for a missing value and a cut at 0 would take away
    // nearly the whole mesh; without the property cutY stays at -1, no cut.
    if (r.material.HasProperty("_CutY")) d.cutY = r.material.GetFloat("_CutY");
    d.layer = r.gameObject()->layer();
    // Decided by the material's alpha alone; transparency in the texture does not count.
    d.transparent = d.color.a < 0.999f;
    return true;
}

// A canvas item into the layer: a widget's triangles, or a held 3D renderer's draw in the
// model group that ends the layer (a new group when widgets came between).
void AddCanvasItem(const CanvasDrawItem& item, const UiMesher::Project& project, const glm::mat4& view, const glm::mat4& projection,
                   const Vector3& eye, UiLayer& out) {
    if (item.graphic) {
        UiMesher::Add(item, project, out);
        return;
    }
    MeshDraw d;
    if (!item.model || !MakeDraw(*item.model, d)) return;
    // A group belongs before the batch of this number. Two models added while there are 2 batches
    // share group 2; once the count is 3, the next model opens group 3.
    const auto batch = static_cast<std::uint32_t>(out.batches.size());
    if (out.models.empty() || out.models.back().batch != batch) {
        UiModel m;
        m.batch = batch;
        m.pass.view = view;
        m.pass.projection = projection;
        m.pass.eye = eye;
        m.pass.clearFlags = static_cast<int>(CameraClearFlags::Nothing);
        SetLight(m.pass);
        out.models.push_back(std::move(m));
    }
    out.models.back().pass.draws.push_back(std::move(d));
}

CameraPass BuildPass(Camera& cam, int width, int height, const std::vector<CanvasDrawItem>& canvas,
                     const std::set<const MeshRenderer*>& held) {
    CameraPass pass;
    // The height is raised to at least 1 so an empty target does not divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    pass.view = ViewOf(cam);
    pass.projection = ProjectionOf(cam, aspect);
    pass.eye = cam.transform()->position();
    pass.clearFlags = cam.clearFlags;
    pass.background = cam.backgroundColor;
    SetLight(pass);
    pass.fog = RenderSettings::fog;
    pass.fogMode = static_cast<int>(RenderSettings::fogMode);
    pass.fogColor = RenderSettings::fogColor;
    pass.fogStart = RenderSettings::fogStartDistance;
    pass.fogEnd = RenderSettings::fogEndDistance;
    pass.fogDensity = RenderSettings::fogDensity;

    const glm::mat4 viewProj = pass.projection * pass.view;
    std::vector<std::pair<float, MeshDraw>> opaque, transparent;
    for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>()) {
        // Held renderers are drawn with their canvas, so they are left out here to avoid drawing
        // them twice.
        if (!r->isVisible() || !Sees(cam, r->gameObject()) || held.count(r)) continue;
        MeshDraw d;
        if (!MakeDraw(*r, d)) continue;
        const Vector3 s = r->transform()->lossyScale();
        const Vector3 center = Vector3(d.model * Vector4(d.mesh->boundsCenter(), 1));
        // The largest axis scale keeps the sphere around the mesh under uneven scaling; abs covers
        // mirrored objects.
        const float radius = d.mesh->boundsRadius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        if (!InView(viewProj, center, radius)) continue;
        const float distance = glm::length(center - pass.eye);
        if (d.transparent) transparent.emplace_back(distance, std::move(d));
        else opaque.emplace_back(distance, std::move(d));
    }
    for (ParticleSystem* ps : GameObject::FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || !Sees(cam, ps->gameObject())) continue;
        std::vector<MeshDraw> particles;
        AddParticles(*ps, cam, particles);
        // Particles join the transparent meshes so that both are sorted together. Column 3 of the
        // model matrix is the particle's position; std::move is only a cast here, so reading it in
        // the same call is fine.
        for (auto& d : particles) transparent.emplace_back(glm::length(Vector3(d.model[3]) - pass.eye), std::move(d));
    }
    // Opaque near to far, so the depth test spares the shading of what is hidden; blended
    // far to near.
    std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [dist, d] : opaque) pass.draws.push_back(std::move(d));
    // Blending depends on what is already drawn behind. The stable sort keeps the found order at
    // equal distances.
    std::stable_sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [dist, d] : transparent) pass.draws.push_back(std::move(d));

    // The canvases drawn through this camera, over its 3D pass.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // World point to target pixels: divide by w, then map -1..1 to 0..size. At a width of 800, x =
    // 0.5 lands on pixel 600.
    const UiMesher::Project project = [&viewProj, w, h](const Vector3& p) {
        Vector4 clip = viewProj * Vector4(p, 1);
        const float inv = std::abs(clip.w) > 1e-7f ? 1.f / clip.w : 1.f;
        return Vector2((clip.x * inv * 0.5f + 0.5f) * w, (clip.y * inv * 0.5f + 0.5f) * h);
    };
    Camera* main = nullptr;
    // Looks up the main camera at most once per pass, and only if a world-space canvas without a
    // camera needs it.
    bool mainLooked = false;
    for (const auto& item : canvas) {
        Camera* through = item.camera;
        if (!through && item.rootCanvas->renderMode() == RenderMode::WorldSpace) {
            if (!mainLooked) main = Camera::main(), mainLooked = true;
            through = main;
        }
        // Each item must hold a graphic or a model; the model is read without a check.
        const GameObject* go = item.graphic ? item.graphic->gameObject() : item.model->gameObject();
        // Overlay items have no camera, so they fail this test and are left to BuildFrame.
        if (through != &cam || !Sees(cam, go)) continue;
        AddCanvasItem(item, project, pass.view, pass.projection, pass.eye, pass.ui);
    }
    return pass;
}

}  // namespace

// Takes the old draw system out before adding the new one, so a frame is not drawn twice. Null
// turns drawing off.
void Renderer::SetBackend(std::shared_ptr<RenderBackend> backend) {
    State& s = S();
    // The engine may no longer know the token, hence the check before removal.
    if (s.token >= 0 && Engine::HasSystem(s.token)) Engine::RemoveSystem(s.token);
    s.token = -1;
    s.backend = std::move(backend);
    s.blended.clear();
    if (s.backend) s.token = Engine::AddSystem(FramePhase::Draw, 0, &Renderer::DrawFrame);
}

RenderBackend* Renderer::backend() { return S().backend.get(); }

RenderFrame Renderer::BuildFrame(RenderTexture* target, int width, int height, Camera* only) {
    RenderFrame frame;
    frame.target = target;
    frame.width = width;
    frame.height = height;
    // Canvases are brought up to date before the draw list is built from them.
    Canvas::ForceUpdateCanvases();
    const std::vector<CanvasDrawItem> canvas = CanvasDrawList::Build(true);
    // Gathered from all canvases, not just those this frame shows, so a held renderer never turns
    // up as a plain scene mesh.
    std::set<const MeshRenderer*> held;
    for (const auto& item : canvas) {
        if (item.model) held.insert(item.model);
    }
    std::vector<Camera*> cameras;
    if (only) {
        // A camera asked for by name of the caller is taken as it is, even when disabled.
        cameras.push_back(only);
    } else {
        for (Camera* c : Camera::allCameras()) {
            // A null target matches the cameras that draw to the screen.
            if (c->isActiveAndEnabled() && c->targetTexture.get() == target) cameras.push_back(c);
        }
        // Lower depth goes first, so cameras with a higher depth draw over it.
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    }
    for (Camera* c : cameras) frame.passes.push_back(BuildPass(*c, width, height, canvas, held));
    // Overlays belong to the full screen frame only, not to a render texture or a single camera's
    // draw.
    if (!target && !only) {
        // Overlay canvases: their world units are screen pixels, seen along +z, so a model
        // held in one is drawn through an orthographic view of the screen.
        const UiMesher::Project project = [](const Vector3& p) { return Vector2(p.x, p.y); };
        const glm::mat4 pixels = glm::orthoLH_NO(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -kOverlayDepth, kOverlayDepth);
        const Vector3 eye{width * 0.5f, height * 0.5f, -kOverlayDepth};
        for (const auto& item : canvas) {
            if (!item.camera && item.rootCanvas->renderMode() != RenderMode::WorldSpace)
                AddCanvasItem(item, project, glm::mat4(1), pixels, eye, frame.overlay);
        }
    }
    // Comes after every item has gone through UiMesher and before the frame reaches the backend;
    // keep it last.
    GlyphAtlas::ApplyAll();
    return frame;
}

void Renderer::DrawFrame() {
    State& s = S();
    if (!s.backend) return;
    for (auto it = s.blended.begin(); it != s.blended.end();) {
        if (!it->second.owner.get()) it = s.blended.erase(it);
        else ++it;
    }
    for (Camera* c : Camera::allCameras()) {
        if (c->isActiveAndEnabled() && c->targetTexture) {
            RenderTexture* t = c->targetTexture.get();
            s.backend->Draw(BuildFrame(t, t->width(), t->height()));
        }
    }
    // The screen comes after the render textures and is drawn even when no camera targets it, for
    // the overlay canvases.
    s.backend->Draw(BuildFrame(nullptr, Camera::screenWidth(), Camera::screenHeight()));
}

// Draws one camera at once, outside the Draw phase, into its own target or the screen.
void Renderer::RenderCamera(Camera& camera) {
    State& s = S();
    if (!s.backend) return;
    RenderTexture* t = camera.targetTexture.get();
    s.backend->Draw(BuildFrame(t, t ? t->width() : Camera::screenWidth(), t ? t->height() : Camera::screenHeight(), &camera));
}

// Also false when there is no backend; rgba is then left untouched.
bool Renderer::ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    State& s = S();
    return s.backend && s.backend->ReadPixels(target, x, y, width, height, rgba);
}

}  // namespace engine
