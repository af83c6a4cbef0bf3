/*
 * Builds the primitive meshes in code, reads OBJ files and measures the bounding sphere used for
 * culling. The primitive builders only fill vertex and index arrays; Primitive then names the
 * meshes, measures them and keeps them for the life of the program. LoadObj measures its own
 * result, and RegisterLoader, run during static initialisation, makes it the loader for ".obj"
 * assets. Code that edits positions later must call RecalculateBounds itself, or culling works
 * with the old sphere.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the three arrays the same length, since one index addresses all of them.
void AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A quad from four corners given counter-clockwise seen from the side the normal faces.
void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
    // Taken before the four vertices are added, so it is the index of corner a.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {1, 1});
    AddVertex(m, d, n, {0, 1});
    // Splits the quad along its a-c diagonal into the triangles a, b, c and a, c, d.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// A surface of revolution around y: rings from bottom to top, each ring a radius and a
// height, with the normal given per ring as (radial part, y part).
std::shared_ptr<Mesh> MakeLathe(const std::vector<std::array<float, 4>>& rings, int segments) {
    // Needs at least two rings, because the v coordinate divides by n - 1.
    auto m = std::make_shared<Mesh>();
    const int n = static_cast<int>(rings.size());
    for (int r = 0; r < n; ++r) {
        const auto& [radius, y, nr, ny] = rings[static_cast<std::size_t>(r)];
        // Runs to segments inclusive: the last vertex of a ring lies on the first but has u = 1
        // instead of 0, so a texture closes at the seam rather than running backwards across the
        // last strip.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir{std::cos(a), 0, std::sin(a)};
            // The tiny y offset keeps normalize from dividing by zero for a ring whose normal is
            // given as (0, 0).
            AddVertex(*m, {dir.x * radius, y, dir.z * radius}, glm::normalize(Vector3(dir.x * nr, ny, dir.z * nr) + Vector3(0, 1e-6f, 0)),
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(n - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < n; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a is a vertex on the lower ring and b the one straight above it. With 16 segments
            // the stride is 17, so ring 1, segment 0 gives a = 17 and b = 34, and the triangles
            // 17, 34, 18 and 18, 34, 35. This order turns the faces outward; swapping two indices
            // would turn them inward.
            std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + stride;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m->indices.push_back(i);
        }
    }
    return m;
}

// Thirteen rings, 15 degrees of latitude apart, from the south pole to the north. On a unit circle
// the position and the normal share the same cosine and sine, so the normal is the position
// without its factor 0.5. At the poles the ring shrinks to a point, and one triangle of each pair
// there has no area.
std::shared_ptr<Mesh> MakeSphere() {
    std::vector<std::array<float, 4>> rings;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        float phi = -kPi / 2 + kPi * static_cast<float>(i) / stacks;
        rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return MakeLathe(rings, 16);
}

// Two half spheres centred at y = -0.5 and y = 0.5, reaching from -1 to 1. Both loops include the
// equator, so two rings of radius 0.5 lie one unit apart, and MakeLathe's strip between them is
// the straight wall.
std::shared_ptr<Mesh> MakeCapsule() {
    std::vector<std::array<float, 4>> rings;
    const int half = 5;
    for (int i = 0; i <= half; ++i) {
        float phi = -kPi / 2 + kPi / 2 * static_cast<float>(i) / half;
        rings.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    for (int i = 0; i <= half; ++i) {
        float phi = kPi / 2 * static_cast<float>(i) / half;
        rings.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return MakeLathe(rings, 16);
}

std::shared_ptr<Mesh> MakeCylinder() {
    const int segments = 16;
    // The wall's normals point sideways, so the caps need rim vertices of their own with normals
    // along y; sharing them would smooth the shading over the edge.
    auto m = MakeLathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    // Caps as fans.
    for (float y : {-1.f, 1.f}) {
        auto center = static_cast<std::uint32_t>(m->positions.size());
        // y is -1 or 1, so (0, y, 0) already has unit length.
        AddVertex(*m, {0, y, 0}, {0, y, 0}, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / segments;
            AddVertex(*m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, y, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // The rim runs the same way round on both caps, so the top swaps two indices to face
            // up while the bottom keeps the order and faces down.
            if (y > 0) {
                for (std::uint32_t i : {center, center + 2 + s, center + 1 + s}) m->indices.push_back(i);
            } else {
                for (std::uint32_t i : {center, center + 1 + s, center + 2 + s}) m->indices.push_back(i);
            }
        }
    }
    return m;
}

// An 11 x 11 grid of vertices one unit apart. Positions run from +5 down to -5 while u and v grow,
// so u = 0, v = 0 lies at the corner (5, 0, 5).
std::shared_ptr<Mesh> MakePlane() {
    auto m = std::make_shared<Mesh>();
    const int cells = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x)
            AddVertex(*m, {5.f - static_cast<float>(x), 0, 5.f - static_cast<float>(z)}, {0, 1, 0},
                      {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    }
    for (std::uint32_t z = 0; z < cells; ++z) {
        for (std::uint32_t x = 0; x < cells; ++x) {
            // a + cells + 1 is the same column one row further: with 10 cells, vertex 0 pairs with
            // vertex 11.
            std::uint32_t a = z * (cells + 1) + x, b = a + cells + 1;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m->indices.push_back(i);
        }
    }
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    AddQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

// Constant-initialised, so it is already false when RegisterLoader runs during dynamic
// initialisation, from here or from another source file.
bool loaderRegistered = false;
[[maybe_unused]] const bool loaderAtStartup = (Mesh::RegisterLoader(), true);

}  // namespace

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsCenter_ = {0, 0, 0};
        boundsRadius_ = 0;
        return;
    }
    Vector3 lo = positions.front(), hi = positions.front();
    // The centre is the middle of the bounding box and the radius the distance to the farthest
    // vertex. That holds every vertex but is not always the smallest such sphere. The unit cube
    // gets centre 0 and radius about 0.866, half its diagonal.
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    float r = 0;
    for (const auto& p : positions) r = std::max(r, glm::length(p - boundsCenter_));
    boundsRadius_ = r;
    ++revision_;
}

std::shared_ptr<const Mesh> Mesh::Primitive(MeshPrimitive kind) {
    // Built on the first call. The slot number is the MeshPrimitive value, so this list, the names
    // and the enum must keep one order; slot 0 stays null for None.
    static const std::array<std::shared_ptr<const Mesh>, 7> meshes = [] {
        std::array<std::shared_ptr<Mesh>, 7> m{nullptr, MakeCube(), MakeSphere(), MakeCapsule(), MakeCylinder(), MakePlane(), MakeQuad()};
        const char* names[] = {"", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
        std::array<std::shared_ptr<const Mesh>, 7> out;
        for (std::size_t i = 1; i < m.size(); ++i) {
            m[i]->SetName(names[i]);
            m[i]->RecalculateBounds();
            out[i] = m[i];
        }
        return out;
    }();
    auto i = static_cast<std::size_t>(kind);
    // A value beyond the enum also gives null rather than reading past the array.
    return i < meshes.size() ? meshes[i] : nullptr;
}

std::shared_ptr<Mesh> Mesh::LoadObj(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    if (!in) {
        Debug::LogError("Mesh: cannot read " + file.string());
        return nullptr;
    }
    std::vector<Vector3> v, vn;
    std::vector<Vector2> vt;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        // Numbers in the file use a point as decimal sign whatever the program's global locale is.
        ls.imbue(std::locale::classic());
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            Vector3 p{};
            ls >> p.x >> p.y >> p.z;
            v.push_back(p);
        } else if (tag == "vn") {
            Vector3 n{};
            ls >> n.x >> n.y >> n.z;
            vn.push_back(n);
        } else if (tag == "vt") {
            Vector2 t{};
            ls >> t.x >> t.y;
            vt.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                // An omitted part stays 0, which no OBJ index uses, and fix turns it into -1, so
                // the range checks below pick the default.
                int iv = 0, it = 0, in = 0;
                std::sscanf(corner.c_str(), "%d/%d/%d", &iv, &it, &in);
                // For "5//7" the first pattern stops after the 5, so the normal has to be read
                // with a second one.
                if (corner.find("//") != std::string::npos) std::sscanf(corner.c_str(), "%d//%d", &iv, &in);
                // OBJ indices start at 1, and negative ones count back from the newest entry read
                // so far: with 8 vertices, 3 becomes 2 and -1 becomes 7.
                auto fix = [](int i, std::size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
                iv = fix(iv, v.size());
                it = fix(it, vt.size());
                in = fix(in, vn.size());
                // A corner without a valid position is dropped; a face left with fewer than three
                // corners adds no triangle.
                if (iv < 0 || iv >= static_cast<int>(v.size())) continue;
                // Each corner becomes a vertex of its own, even where faces share one, because its
                // uv and normal may differ from face to face.
                face.push_back(static_cast<std::uint32_t>(mesh->positions.size()));
                mesh->positions.push_back(v[static_cast<std::size_t>(iv)]);
                mesh->uvs.push_back(it >= 0 && it < static_cast<int>(vt.size()) ? vt[static_cast<std::size_t>(it)] : Vector2(0, 0));
                mesh->normals.push_back(in >= 0 && in < static_cast<int>(vn.size()) ? vn[static_cast<std::size_t>(in)] : Vector3(0, 1, 0));
            }
            // Fans out from the first corner: four corners give 0, 1, 2 and 0, 2, 3. This fits
            // convex polygons.
            for (std::size_t k = 1; k + 1 < face.size(); ++k) {
                mesh->indices.push_back(face[0]);
                mesh->indices.push_back(face[k]);
                mesh->indices.push_back(face[k + 1]);
            }
        }
    }
    if (mesh->indices.empty()) {
        Debug::LogError("Mesh: " + file.string() + " holds no triangle");
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::MissingPlaceholder() {
    static const std::shared_ptr<Mesh> missing = [] {
        // A copy, so that the name and the placeholder flag do not end up on the shared cube. All
        // callers get this same mesh, so a change to it shows everywhere.
        auto m = std::make_shared<Mesh>(*Primitive(MeshPrimitive::Cube));
        m->SetName("missing");
        m->placeholder_ = true;
        return m;
    }();
    return missing;
}

void Mesh::RegisterLoader() {
    // Later calls do nothing, so the loader is registered once however often this is called.
    if (loaderRegistered) return;
    loaderRegistered = true;
    Resources::RegisterLoader<Mesh>({".obj"}, [](const std::filesystem::path& f, const std::string& p) {
        // The mesh is named after the last part of its asset path: "a/b" gives "b".
        auto slash = p.find_last_of('/');
        return LoadObj(f, slash == std::string::npos ? p : p.substr(slash + 1));
    });
}

}  // namespace engine
