/*
 * Draws render frames through OpenGL 3.3 or OpenGL ES 3.0, with entry points loaded at run time.
 * Create loads the functions, builds the shader programs and sets up the UI buffer; Draw then
 * picks the framebuffer, clears it and runs the camera passes with their UI, and the overlay last.
 * Meshes and textures are uploaded on first use, cached by address and swept once their source is
 * gone, while render targets stay until Release. The methods share the GL state, so several of
 * them restore or set again what the next one relies on. The calls need the context to be current.
 */
#include "engine/render/GlBackend.h"

#include <GL/glcorearb.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Texture2D.h"

namespace engine {

namespace {

// The one list of GL functions in use. It is expanded twice, as the members of Gl and as the
// loading code in Create, so a function added here gets both. Names leave out the gl prefix, which
// Create puts back for the lookup.
#define MV_GL_FUNCTIONS(X)                                                                                             \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError) X(PFNGLVIEWPORTPROC, Viewport)                    \
    X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc) \
    X(PFNGLCOLORMASKPROC, ColorMask) X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                              \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLREADPIXELSPROC, ReadPixels)       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)         \
    X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLCREATESHADERPROC, CreateShader)                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource) X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv) \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram) \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                            \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
    X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f)                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)   \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv) X(PFNGLGENTEXTURESPROC, GenTextures)                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)    \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)              \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)

// One pointer for each listed function, null until Create fills it. Create gives up when one is
// lacking, so the drawing code calls them without checks.
struct Gl {
#define MV_GL_MEMBER(type, name) type name = nullptr;
    MV_GL_FUNCTIONS(MV_GL_MEMBER)
#undef MV_GL_MEMBER
};

// Has no version line, because Compile puts one in front. vY carries the height in the mesh's own
// space, so the cut follows the object when it is moved or turned.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vY;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    vUv = aUv;
    vY = aPos.y;
    gl_Position = uViewProj * w;
}
)";

// With CUT defined, fragments above a share of the mesh's height are dropped: for a lowest y of
// -1, a height of 2 and uCutY 0.5, a vY of 0.2 gives 0.6 and is discarded. uLightDir points away
// from the light, hence the minus. Fog mixes by the share f of surface colour left: in mode 1 with
// start 10 and end 30, distance 15 gives 0.75. Unlit draws skip both light and fog, and neither
// changes alpha.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vY;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec3 uEye;
uniform float uCutY;
uniform vec2 uBoundsY;
uniform int uUnlit;
void main() {
#ifdef CUT
    if ((vY - uBoundsY.x) / max(uBoundsY.y, 1e-6) > uCutY) discard;
#endif
    vec4 c = uColor * texture(uTex, vUv);
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
        if (uFogMode > 0) {
            float dist = length(vWorld - uEye);
            float f;
            if (uFogMode == 1) {
                float span = uFog.y - uFog.x;
                f = span > 0.0 ? (uFog.y - dist) / span : (dist >= uFog.y ? 0.0 : 1.0);
            } else if (uFogMode == 2) {
                f = exp(-uFog.z * dist);
            } else {
                float e = uFog.z * dist;
                f = exp(-e * e);
            }
            c.rgb = mix(uFogColor, c.rgb, clamp(f, 0.0, 1.0));
        }
    }
    fragColor = c;
}
)";

// Maps pixels from the bottom-left to clip space: at width 1080, x 540 becomes 0 and x 1080
// becomes 1.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture and its alpha alike, so fading a vertex fades the picture.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

// Holds the GL objects and the caches. The mesh and texture caches use raw addresses as keys, and
// a weak pointer in each entry tells whether the address still belongs to the same object.
struct GlBackend::Impl {
    Gl gl;
    bool gles = false;
    std::string version;
    // The mesh shader twice: without a discard (so the depth test can run before shading)
    // and with the height cut, for the few materials that use it.
    struct MeshProgram {
        GLuint id = 0;
        // GL ignores a uniform set at -1, so a name that the shader compiler dropped needs no
        // special case. The plain program has no use for the cut uniforms, for example.
        GLint uModel = -1, uViewProj = -1, uNormal = -1, uColor = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uFogMode = -1,
              uFogColor = -1, uFog = -1, uEye = -1, uCutY = -1, uBoundsY = -1, uUnlit = -1, uTex = -1;
    };
    MeshProgram plain, cut;
    GLuint uiProgram = 0;
    GLint uSize = -1, uUiTex = -1;
    // White stands in for no texture, as multiplying by it leaves the colour unchanged; magenta
    // marks a texture without a size.
    GLuint white = 0, magenta = 0;
    GLuint uiVao = 0, uiVbo = 0;

    // The upload is current while source is still the same mesh and revision matches. minY and
    // height are in the mesh's own space and feed the height cut.
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        unsigned revision = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        float minY = 0, height = 1;
    };
    std::map<const Mesh*, GpuMesh> meshes;
    struct GpuTexture {
        std::weak_ptr<Texture2D> source;
        unsigned revision = 0;
        GLuint id = 0;
    };
    std::map<const Texture2D*, GpuTexture> textures;
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // Unlike meshes and textures, targets hold no weak pointer and Sweep passes them by. Release
    // must therefore be called before a render texture's address can be used again.
    std::map<RenderTexture*, Target> targets;
    // The size of the last frame drawn to the screen, zero before the first; ReadPixels checks its
    // range against it.
    int screenWidth = 0, screenHeight = 0;

    // Compiles and links one program; on failure it logs the driver's message and returns 0, which
    // Create takes as a reason to give up.
    GLuint Compile(const char* vs, const char* fs, const char* defines = "") {
        // The version must come before everything else in the source, so the defines go after it.
        // ES also needs a default float precision in fragment shaders.
        const std::string header = std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + defines;
        GLuint shaders[2] = {gl.CreateShader(GL_VERTEX_SHADER), gl.CreateShader(GL_FRAGMENT_SHADER)};
        const char* sources[2] = {vs, fs};
        GLuint program = gl.CreateProgram();
        for (int i = 0; i < 2; ++i) {
            // GL joins the two strings into one source, so the same shader body serves both
            // dialects and both mesh variants.
            const char* parts[2] = {header.c_str(), sources[i]};
            gl.ShaderSource(shaders[i], 2, parts, nullptr);
            gl.CompileShader(shaders[i]);
            GLint ok = 0;
            gl.GetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                gl.GetShaderInfoLog(shaders[i], sizeof log, nullptr, log);
                Debug::LogError(std::string("GL: a shader does not compile: ") + log);
                return 0;
            }
            gl.AttachShader(program, shaders[i]);
        }
        gl.LinkProgram(program);
        // A shader still attached is only marked for deletion here and goes away with the program.
        for (GLuint s : shaders) gl.DeleteShader(s);
        GLint ok = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
            Debug::LogError(std::string("GL: a shader program does not link: ") + log);
            return 0;
        }
        return program;
    }

    // Makes a texture of a single opaque pixel, which gives the same colour at any coordinate. The
    // filter has to be set because GL's default one expects mipmaps, and without them the texture
    // would count as incomplete.
    GLuint SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        GLuint id = 0;
        const std::uint8_t px[4] = {r, g, b, 255};
        gl.GenTextures(1, &id);
        gl.BindTexture(GL_TEXTURE_2D, id);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return id;
    }

    // Returns the GL texture for an image, uploading it when it is new or its revision changed.
    // The fallbacks return without binding, so the caller binds the result itself.
    GLuint TextureOf(const std::shared_ptr<Texture2D>& tex) {
        if (!tex) return white;
        if (tex->width() <= 0 || tex->height() <= 0) return magenta;
        GpuTexture& t = textures[tex.get()];
        // Another image may now live at the address of one that was destroyed. The old weak
        // pointer then yields null, which differs from tex, and the stale texture is dropped.
        if (t.id && t.source.lock() != tex) {
            gl.DeleteTextures(1, &t.id);
            t = GpuTexture{};
        }
        if (!t.id) {
            gl.GenTextures(1, &t.id);
            t.source = tex;
            // A number that cannot match, so that the upload below runs: at revision 4 it holds 5,
            // then becomes 4 once the pixels are in.
            t.revision = tex->revision() + 1;
        }
        gl.BindTexture(GL_TEXTURE_2D, t.id);
        if (t.revision != tex->revision()) {
            t.revision = tex->revision();
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Uploads level 0 alone, which is why the minifying filter below is one without
            // mipmaps.
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            const GLint wrap = tex->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return t.id;
    }

    // Returns the uploaded mesh, building it again when its revision or its owner changed. The
    // pointer leads into a std::map, so adding other meshes does not move it; erasing its entry
    // does end it.
    GpuMesh* MeshOf(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& m = meshes[mesh.get()];
        if (m.vao && (m.source.lock() != mesh || m.revision != mesh->revision())) {
            gl.DeleteVertexArrays(1, &m.vao);
            gl.DeleteBuffers(1, &m.vbo);
            gl.DeleteBuffers(1, &m.ebo);
            m = GpuMesh{};
        }
        if (m.vao) return &m;
        m.source = mesh;
        m.revision = mesh->revision();
        std::vector<float> data;
        data.reserve(mesh->positions.size() * 8);
        // Starts inverted so that the first vertex sets both ends. Heights from -1 to 3 give minY
        // -1 and height 4.
        float lo = 1e30f, hi = -1e30f;
        for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
            const Vector3 p = mesh->positions[i];
            // Missing normals become straight up and missing uvs zero, so each vertex still fills
            // its eight floats and the stride holds.
            const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
            const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0, 0);
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        m.minY = lo;
        // A flat mesh would otherwise have height 0, which the cut shader divides by.
        m.height = std::max(1e-6f, hi - lo);
        gl.GenVertexArrays(1, &m.vao);
        // Bound before the rest because the vertex array records the attribute pointers and the
        // index buffer bound while it is current. DrawPass can then bring all of it back with one
        // bind.
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.ebo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                      GL_STATIC_DRAW);
        // Eight floats make 32 bytes for a vertex: position at byte 0, normal at 12, uv at 24.
        const GLsizei stride = 8 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        m.count = static_cast<GLsizei>(mesh->indices.size());
        return &m;
    }

    // Returns the framebuffer for a render texture, making it again when the size differs.
    // Building leaves other objects bound, so Draw calls this before it binds its framebuffer.
    Target* TargetOf(RenderTexture* rt) {
        Target& t = targets[rt];
        if (t.fbo && t.width == rt->width() && t.height == rt->height()) return &t;
        if (t.fbo) FreeTarget(t);
        t.width = rt->width();
        t.height = rt->height();
        gl.GenTextures(1, &t.color);
        gl.BindTexture(GL_TEXTURE_2D, t.color);
        // The null pointer reserves storage without filling it; Draw clears the target before
        // anything is drawn.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.GenRenderbuffers(1, &t.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        gl.GenFramebuffers(1, &t.fbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("GL: a render texture's framebuffer is incomplete");
        return &t;
    }

    // Resetting the record matters as much as the deletes: an fbo of 0 is what tells TargetOf to
    // build anew.
    void FreeTarget(Target& t) {
        gl.DeleteFramebuffers(1, &t.fbo);
        gl.DeleteTextures(1, &t.color);
        gl.DeleteRenderbuffers(1, &t.depth);
        t = Target{};
    }

    // Frees the uploads whose mesh or image no longer exists. Draw runs it first, before any
    // pointer from MeshOf is in use. Erase returns the next entry, so the iterator advances by
    // hand only when an entry stays.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                gl.DeleteVertexArrays(1, &it->second.vao);
                gl.DeleteBuffers(1, &it->second.vbo);
                gl.DeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                gl.DeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sets what stays the same for a whole pass. Uniform values belong to their program and
    // outlast a switch to another, so DrawPass needs this once for each program it uses in a pass.
    void UsePass(const MeshProgram& p, const CameraPass& pass, const glm::mat4& viewProj) {
        gl.UseProgram(p.id);
        gl.UniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        gl.Uniform3f(p.uLightDir, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
        gl.Uniform3f(p.uLightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
        gl.Uniform3f(p.uAmbient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
        // Mode 0 turns fog off in the shader, whatever mode the pass names.
        gl.Uniform1i(p.uFogMode, pass.fog ? pass.fogMode : 0);
        gl.Uniform3f(p.uFogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
        // Packed as the shader reads them: x start, y end, z density.
        gl.Uniform3f(p.uFog, pass.fogStart, pass.fogEnd, pass.fogDensity);
        gl.Uniform3f(p.uEye, pass.eye.x, pass.eye.y, pass.eye.z);
        gl.Uniform1i(p.uTex, 0);
    }

    // Draws one camera's meshes in list order, without sorting, into the framebuffer and viewport
    // already set. It leaves depth writes on and both depth testing and blending off.
    void DrawPass(const CameraPass& pass) {
        // Flags 1 and 2 both clear to the background colour and 3 clears depth alone; other values
        // keep what earlier passes drew.
        if (pass.clearFlags == 1 || pass.clearFlags == 2) {
            gl.ClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            // GL's clear obeys the depth mask, so with writes off the old depth would stay.
            gl.DepthMask(GL_TRUE);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clearFlags == 3) {
            gl.DepthMask(GL_TRUE);
            gl.Clear(GL_DEPTH_BUFFER_BIT);
        }
        gl.Enable(GL_DEPTH_TEST);
        // Lets a later draw at exactly the same depth replace an earlier one.
        gl.DepthFunc(GL_LEQUAL);
        gl.ActiveTexture(GL_TEXTURE0);
        const glm::mat4 viewProj = pass.projection * pass.view;
        // The flags are indexed by wantsCut, 0 for plain and 1 for cut, and start over with each
        // pass.
        bool blending = false, passSetFor[2] = {false, false};
        const MeshProgram* current = nullptr;
        for (const MeshDraw& d : pass.draws) {
            if (!d.mesh || d.mesh->indices.empty()) continue;
            // A negative cutY means no cut; 0 already selects the cut program.
            const bool wantsCut = d.cutY >= 0;
            const MeshProgram& p = wantsCut ? cut : plain;
            if (current != &p) {
                current = &p;
                if (!passSetFor[wantsCut]) {
                    UsePass(p, pass, viewProj);
                    passSetFor[wantsCut] = true;
                } else {
                    gl.UseProgram(p.id);
                }
            }
            // Blend state changes only where the list turns from opaque to transparent or back.
            // Transparent surfaces are still tested against depth but do not write it, so they do
            // not hide what is drawn after them.
            if (d.transparent != blending) {
                blending = d.transparent;
                if (blending) {
                    gl.Enable(GL_BLEND);
                    gl.DepthMask(GL_FALSE);
                } else {
                    gl.Disable(GL_BLEND);
                    gl.DepthMask(GL_TRUE);
                }
            }
            GpuMesh* m = MeshOf(d.mesh);
            gl.BindVertexArray(m->vao);
            gl.UniformMatrix4fv(p.uModel, 1, GL_FALSE, &d.model[0][0]);
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: doubling x halves the normal's x. The shader normalises the result.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
            gl.UniformMatrix3fv(p.uNormal, 1, GL_FALSE, &normal[0][0]);
            gl.Uniform4f(p.uColor, d.color.r, d.color.g, d.color.b, d.color.a);
            if (wantsCut) {
                gl.Uniform1f(p.uCutY, d.cutY);
                gl.Uniform2f(p.uBoundsY, m->minY, m->height);
            }
            gl.Uniform1i(p.uUnlit, d.unlit ? 1 : 0);
            // TextureOf may bind while uploading, but this outer bind is still needed for the
            // white and magenta fallbacks.
            gl.BindTexture(GL_TEXTURE_2D, TextureOf(d.texture));
            gl.DrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
        }
        // Puts back the state the UI and the next clear count on, since the last draw may have
        // been transparent.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_BLEND);
    }

    // Draws the UI batches in order, with 3D models slotted in between them. Width and height are
    // the frame's pixel size, which the vertex shader divides by.
    void DrawUi(const UiLayer& ui, int width, int height) {
        if (ui.empty()) return;
        // Run at the start and again after models, because DrawPass changes the program, vertex
        // array, depth test and blending, and uploading a mesh changes the array buffer.
        auto useUi = [&] {
            gl.Disable(GL_DEPTH_TEST);
            gl.Enable(GL_BLEND);
            gl.UseProgram(uiProgram);
            gl.Uniform2f(uSize, static_cast<float>(width), static_cast<float>(height));
            gl.ActiveTexture(GL_TEXTURE0);
            gl.Uniform1i(uUiTex, 0);
            gl.BindVertexArray(uiVao);
            gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        };
        useUi();
        // Replaces the buffer's whole content once for the layer; the batches are ranges in it,
        // and drawing models does not disturb it.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(), GL_STREAM_DRAW);
        std::size_t nextModel = 0;
        // The models due before batch i (after the last batch for i == the batch count).
        auto drawModels = [&](std::size_t i) {
            bool drew = false;
            // nextModel only moves forward, so the models must be sorted by batch. With three
            // batches, a model at 0 comes before them all, one at 2 before the last, and one at 3
            // after it.
            for (; nextModel < ui.models.size() && ui.models[nextModel].batch <= i; ++nextModel) {
                gl.DepthMask(GL_TRUE);
                // Gives the model a fresh depth range, so scene geometry and earlier models do not
                // cut into it.
                gl.Clear(GL_DEPTH_BUFFER_BIT);
                DrawPass(ui.models[nextModel].pass);
                drew = true;
            }
            if (drew) useUi();
        };
        for (std::size_t i = 0; i < ui.batches.size(); ++i) {
            drawModels(i);
            const UiBatch& b = ui.batches[i];
            gl.BindTexture(GL_TEXTURE_2D, TextureOf(b.texture));
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        // Catches the models due after the last batch, and those of a layer that has no batches.
        drawModels(ui.batches.size());
        gl.Disable(GL_BLEND);
    }
};

// Needs a current context, as it calls GL straight away. It returns null when a function is
// lacking or a program fails to build, so a backend that comes back has its functions and programs
// in place.
std::unique_ptr<GlBackend> GlBackend::Create(const ProcLoader& load, bool gles) {
    std::unique_ptr<GlBackend> b(new GlBackend());
    b->impl_ = std::make_unique<Impl>();
    Impl& m = *b->impl_;
    m.gles = gles;
// Contains a return, so the expansion has to stand in Create itself. For GenBuffers it looks up
// glGenBuffers and stores the pointer in gl.GenBuffers.
#define MV_GL_LOAD(type, name)                                                   \
    m.gl.name = reinterpret_cast<type>(load("gl" #name));                        \
    if (!m.gl.name) {                                                            \
        Debug::LogError("GL: the driver lacks gl" #name);                        \
        return nullptr;                                                          \
    }
    MV_GL_FUNCTIONS(MV_GL_LOAD)
#undef MV_GL_LOAD
    const auto* version = reinterpret_cast<const char*>(m.gl.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(m.gl.GetString(GL_RENDERER));
    // GetString can return null, which a std::string must not be built from.
    m.version = std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
    m.plain.id = m.Compile(kMeshVertex, kMeshFragment);
    // The define goes in after the version line and switches on the discard block.
    m.cut.id = m.Compile(kMeshVertex, kMeshFragment, "#define CUT 1\n");
    m.uiProgram = m.Compile(kUiVertex, kUiFragment);
    if (!m.plain.id || !m.cut.id || !m.uiProgram) return nullptr;
    auto u = [&](GLuint p, const char* n) { return m.gl.GetUniformLocation(p, n); };
    // Locations can differ between the two programs even for the same name, so each is asked on
    // its own.
    for (Impl::MeshProgram* p : {&m.plain, &m.cut}) {
        p->uModel = u(p->id, "uModel");
        p->uViewProj = u(p->id, "uViewProj");
        p->uNormal = u(p->id, "uNormal");
        p->uColor = u(p->id, "uColor");
        p->uLightDir = u(p->id, "uLightDir");
        p->uLightColor = u(p->id, "uLightColor");
        p->uAmbient = u(p->id, "uAmbient");
        p->uFogMode = u(p->id, "uFogMode");
        p->uFogColor = u(p->id, "uFogColor");
        p->uFog = u(p->id, "uFog");
        p->uEye = u(p->id, "uEye");
        p->uCutY = u(p->id, "uCutY");
        p->uBoundsY = u(p->id, "uBoundsY");
        p->uUnlit = u(p->id, "uUnlit");
        p->uTex = u(p->id, "uTex");
    }
    m.uSize = u(m.uiProgram, "uSize");
    m.uUiTex = u(m.uiProgram, "uTex");
    m.white = m.SolidTexture(255, 255, 255);
    m.magenta = m.SolidTexture(255, 0, 255);
    m.gl.GenVertexArrays(1, &m.uiVao);
    // The vertex array remembers which buffer each attribute reads, so DrawUi can refill uiVbo
    // without setting the layout again.
    m.gl.BindVertexArray(m.uiVao);
    m.gl.GenBuffers(1, &m.uiVbo);
    m.gl.BindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    m.gl.EnableVertexAttribArray(0);
    // The offsets come from UiVertex itself, but the component counts and the float type here must
    // be kept in step with it by hand.
    m.gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    m.gl.EnableVertexAttribArray(1);
    m.gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    m.gl.EnableVertexAttribArray(2);
    m.gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Set once, as the drawing code only turns blending on and off. Alpha uses a source factor of
    // one so that coverage adds up: 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, and the
    // target stays opaque.
    m.gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return b;
}

GlBackend::~GlBackend() {
    // The context may already be gone at exit; the driver frees what it owned with it.
}

std::string GlBackend::name() const { return "OpenGL " + impl_->version; }

// Renders one whole frame to the screen or a render texture. Each pass is followed by its own UI,
// so a later camera draws over it, and the overlay ends up on top.
void GlBackend::Draw(const RenderFrame& frame) {
    Impl& m = *impl_;
    m.Sweep();
    // Framebuffer 0 is the one the context provides, that is, the screen.
    const GLuint fbo = frame.target ? m.TargetOf(frame.target)->fbo : 0;
    m.gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (!frame.target) {
        m.screenWidth = frame.width;
        m.screenHeight = frame.height;
    }
    m.gl.Viewport(0, 0, frame.width, frame.height);
    // Clears to opaque black first, so a pass that keeps the colour does not show the previous
    // frame.
    m.gl.DepthMask(GL_TRUE);
    m.gl.ClearColor(0, 0, 0, 1);
    m.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraPass& pass : frame.passes) {
        m.DrawPass(pass);
        m.DrawUi(pass.ui, frame.width, frame.height);
    }
    m.DrawUi(frame.overlay, frame.width, frame.height);
}

// Reads a rectangle counted from the bottom-left as RGBA bytes, bottom row first. It returns false
// and leaves rgba alone for a target that has not been drawn to or a rectangle that reaches
// outside. The framebuffer it read from stays bound; Draw binds its own again.
bool GlBackend::ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    Impl& m = *impl_;
    int tw = 0, th = 0;
    if (target) {
        auto it = m.targets.find(target);
        if (it == m.targets.end()) return false;
        m.gl.BindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        tw = it->second.width;
        th = it->second.height;
    } else {
        m.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        tw = m.screenWidth;
        th = m.screenHeight;
    }
    // On a target 100 wide, x 90 with width 10 just fits and width 11 is refused. An empty
    // rectangle inside the range succeeds with no bytes.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > tw || y + height > th) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Rows are written without padding, matching the size given to rgba.
    m.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m.gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

// Frees the GL objects of a render texture; one that was not drawn to has no entry and is ignored.
void GlBackend::Release(RenderTexture* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    impl_->FreeTarget(it->second);
    impl_->targets.erase(it);
}

}  // namespace engine
