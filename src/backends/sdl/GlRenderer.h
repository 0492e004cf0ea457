#pragma once
// Draws a world with OpenGL ES 3.0: for each active camera in depth order, the lit meshes as
// instanced batches, the blob shadows, the particles, then sprites, images and texts sorted by
// sorting order and distance in a single textured-quad stream. Draw calls stay flat as crowds
// grow: one per (mesh, sub-mesh, material) batch plus a handful per camera.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/TextShaper.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/Camera.h"
#include "platform/render/InstanceBatching.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

namespace hr {

class World;
class Camera;
class Renderer;
class MeshRenderer;
class TextMesh;
class TextInputField;
struct AdScreenView;

struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    // CPU time of the calling thread in render(): building the draws (culling, picking levels
    // of detail, batching, the sprite and text quads) and submitting them (uploads, GL calls).
    double buildMs = 0;
    double submitMs = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds programs and buffers in the current context; false when the context cannot.
    bool init();
    // Lets go of every GL object. With `contextLost` the names are forgotten, not deleted: the
    // context that owned them is gone. init() builds everything again.
    void release(bool contextLost);
    bool ready() const { return ready_; }

    void render(World& world, int width, int height);
    // The ads network's banner or full-screen ad over the picture render() left (GlAdScreen.cpp).
    void drawAdScreen(const AdScreenView& view, int width, int height);
    const FrameStats& stats() const { return stats_; }
    FontAtlas& font() { return font_; }

    struct Vertex2D {
        float x, y, z;
        float u, v;
        uint8_t r, g, b, a;
        float mode;  // 0 sprite, 1 plain colour, 2 text, 3 text with outline
    };

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        const MeshData* data = nullptr;
    };
    struct SpriteRect {
        float u0, v0, u1, v1;       // the whole image in the atlas
        std::array<float, 4> trim;  // its opaque part: u0, v0, u1, v1 over the image
    };
    struct QuadItem {
        int sortingOrder;
        float depth;     // distance along the camera's view
        uint32_t order;  // registration order, for a stable sort
        uint32_t first, count;
    };

    // What every pass of one camera needs to know about it.
    struct CameraView {
        Mat4 viewProj;
        Frustum frustum;
        ScreenSizer sizer;
        Vec3 position, forward;
        uint32_t cullingMask;
        bool orthographic;
    };
    // Where each pass's instances start in the shared instance buffer.
    struct InstanceRanges {
        size_t shadowFirst = 0, particleFirst = 0, particleCount = 0;
    };

    void drawCamera(World& world, Camera& cam, bool firstCamera);
    void clearTarget(const Camera& cam, bool firstCamera);
    static CameraView cameraView(const Camera& cam);
    // Fills items_, shadows_, quadVertices_ and quadItems_ from the renderers the camera sees.
    void collectRenderers(World& world, const CameraView& view);
    void collectMesh(const MeshRenderer& mr, const Bounds& bounds, const CameraView& view);
    void collectQuads(const Renderer& r, uint32_t order, const CameraView& view);
    void addQuads(const Renderer& r, const Mat4& model);
    InstanceRanges uploadCameraInstances(std::vector<InstanceData>&& meshInstances, uint32_t cullingMask);
    // The passes, in the order drawCamera runs them.
    void drawOpaqueMeshes(const std::vector<InstanceBatch>& batches, const Camera& cam,
                          const CameraView& view);
    void drawShadows(const Mat4& viewProj, size_t firstInstance);
    void drawTransparentMeshes(const std::vector<InstanceBatch>& batches);
    void drawParticles(const InstanceRanges& ranges);
    void drawQuads(const Mat4& viewProj);
    GpuMesh* gpuMesh(MeshId id);
    void ensureAtlas();
    void copyGlyphs();
    void uploadGlyphs();
    void uploadInstances(const std::vector<InstanceData>& data);
    void bindInstanceAttributes(size_t firstInstance);
    void drawBatch(const InstanceBatch& b);
    void collectParticles(World& world);

    // 2D geometry appended to quadVertices_, in the object's x-y plane (model matrix).
    void addSprite(const Mat4& model, SpriteId sprite, Color color, Vec2 size, float fill, bool radial,
                   bool solidWhenEmpty);
    // Returns the width of the widest line, in world units before the model's scale.
    // With `maxWidth` above 0 the text shrinks so that its widest line fits in it.
    float addText(const Mat4& model, const std::string& text, Color color, float characterSize,
                  TextAnchor anchor, bool outline, Vec2 offset = {}, float maxWidth = 0);
    // The same with HarfBuzz shaping and FriBidi ordering over the atlas's faces.
    float addShapedText(const Mat4& model, const std::string& text, Color color, float characterSize,
                        TextAnchor anchor, bool outline, Vec2 offset, float maxWidth);
    void addTextField(const Mat4& model, const TextInputField& field);
    void addVertex(const Mat4& model, float x, float y, float u, float v, Color color, float mode);
    // A rectangle in pixels, with rounded corners or square.
    void addPixelRect(float x0, float y0, float x1, float y1, Color color, bool rounded);

    bool ready_ = false;
    GLuint meshProgram_ = 0, shadowProgram_ = 0, quadProgram_ = 0;
    struct MeshUniforms {
        GLint viewProj = -1, lightDir = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1, unlit = -1,
              cameraPos = -1, fogColor = -1, fogRange = -1;
    } mesh_;
    GLint shadowViewProj_ = -1, quadViewProj_ = -1;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0;
    size_t quadCapacity_ = 0;
    // One RGBA texture: the sprites on top, the glyphs' distance images (in alpha) below them.
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kMaxSpriteRows = 4096;
    GLuint atlasTexture_ = 0;
    int spriteRows_ = 0, atlasHeight_ = 0;
    std::vector<uint8_t> atlasPixels_;
    uint32_t spriteVersion_ = UINT32_MAX;
    std::unordered_map<MeshId, GpuMesh> meshes_;
    std::unordered_map<SpriteId, SpriteRect> spriteRects_;
    SpriteId roundedSprite_ = 0;

    FontAtlas font_;
    TextShaper shaper_{font_};
    FrameStats stats_;
    double blinkClock_ = 0;

    // Scratch space reused every frame.
    std::vector<MeshDrawItem> items_;
    std::vector<InstanceData> shadows_;
    struct ParticleInstance {
        InstanceData data;
        int layer;
    };
    std::vector<ParticleInstance> particles_;
    std::vector<InstanceData> uploads_;
    std::vector<Vertex2D> quadVertices_;
    std::vector<Vertex2D> sortedQuads_;
    std::vector<QuadItem> quadItems_;
};

}  // namespace hr
