/*
 * Draws the view of a world's active cameras with OpenGL: instanced meshes, blob shadows,
 * particles, and one stream of textured quads for sprites and texts. After init() has succeeded,
 * render() brings the shared atlas up to date, gathers the particles once for the frame and then
 * hands each camera to drawCamera(). That culls the renderers into lists, uploads the camera's
 * instances into one buffer and runs the passes in a fixed order, each relying on GL state the one
 * before left behind. The lists are members refilled for each camera, so one must be fully drawn
 * before the next is collected. GPU objects can be rebuilt: release() forgets them, and init(),
 * gpuMesh() and ensureAtlas() make them again.
 */
#include "backends/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "backends/sdl/GlShaders.h"
#include "backends/sdl/VisitRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace hr {
namespace {

// The look: one warm key light from above and a little in front, a bright sky-blue ambient above
// and a warm bounce from the field below. Tuned so a top face shows its material colour at about
// full strength and sides stay bright.
const Vec3 kLightDirection = Vec3{-0.3f, 1.0f, -0.55f}.normalized();  // toward the light
const Vec3 kLightColor{0.46f, 0.44f, 0.40f};
const Vec3 kSkyAmbient{0.68f, 0.70f, 0.74f};
const Vec3 kGroundAmbient{0.52f, 0.48f, 0.42f};
constexpr float kFogStart = 45.0f;  // units from the camera where the distance haze begins
// Orthographic cameras do not use this range; drawOpaqueMeshes moves theirs out of reach.
constexpr float kFogEnd = 140.0f;
constexpr float kTextPadding = 0.3f;  // of a text field's character size, left of its text
// Half of it goes on each side of a sprite. Eight texels shrink to one at the third mipmap level,
// so up to there neighbours stay apart.
constexpr int kSpritePadding = 8;     // texels between sprites, so mipmaps do not bleed

// CPU time of the calling thread: what the renderer itself costs, whatever the GPU does. A
// browser has no thread CPU clock; its page runs on one thread, so the steady clock stands in.
double threadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
    // Seconds and nanoseconds to milliseconds: 2 s and 500000 ns make 2000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Adds the thread CPU time from its making to its end to `total`.
class CpuSpan {
public:
    // Keeps a reference, so `total` must outlive the span. Spans that share a total must not nest,
    // or the inner time counts twice.
    explicit CpuSpan(double& total) : total_(total), start_(threadCpuMs()) {}
    ~CpuSpan() { total_ += threadCpuMs() - start_; }
    // A copy would add the same stretch of time again when it ends.
    CpuSpan(const CpuSpan&) = delete;
    CpuSpan& operator=(const CpuSpan&) = delete;

private:
    double& total_;
    double start_;
};

// Clamping comes before the cast, since 1.2 * 255 = 306 would wrap to 50 in a byte. Rounding takes
// 0.5 to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Does not clamp t itself; collectParticles passes a value already within 0..1.
Color lerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Mat4 worldMatrix(const GameObject& o) {
    // Asking for position, rotation and scale one by one would repeat that walk.
    GameObject::Pose pose = o.worldPose();  // one walk up the parents for all three
    return modelMatrix(pose.position, pose.rotation, pose.scale);
}

// The part of an image that is not fully transparent, as fractions of its size (rows from the
// top), with a texel of margin so filtering still fades the edge. Quads shrink to it: a marker
// arrow drawn in one corner of a large image then costs only its own pixels.
std::array<float, 4> opaqueBounds(const ImageData& img) {
    // The box starts inside out, so the first visible pixel sets all four sides, and x1 stays -1
    // if there is none. The pixel data must cover width * height * 4 bytes, which ensureAtlas
    // checks before calling.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3] > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // A fully transparent image gets an empty box, and addSprite then emits no quad for a
    // left-to-right fill.
    if (x1 < 0) return {0, 0, 0, 0};
    // x1 and y1 are the last visible pixels, so +2 is one to get past the pixel and one for the
    // margin. With visible columns 10 to 20 in an image 64 wide, the box runs from 9 to 22, as
    // fractions 9/64 and 22/64.
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1), x1 = std::min(img.width, x1 + 2),
    y1 = std::min(img.height, y1 + 2);
    return {float(x0) / float(img.width), float(y0) / float(img.height), float(x1) / float(img.width),
            float(y1) / float(img.height)};
}

// The camera's mesh batches in drawing order. Small things first, the wide ground last: the depth
// test then rejects the ground's hidden pixels before they are shaded. Transparent batches keep
// their place after the opaque ones.
BatchSet sortedMeshBatches(const std::vector<MeshDrawItem>& items) {
    // Sorting the batches leaves the instances where they are, because each batch finds its own
    // through firstInstance.
    BatchSet set = buildInstanceBatches(items);
    auto bySize = [](const InstanceBatch& a, const InstanceBatch& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // Two transparent batches count as equal, and the stable sort then keeps the order they
        // were built in.
        if (a.transparent) return false;
        // No null check is needed as long as the items come from collectMesh, which drops meshes
        // the library does not know. The size compared is the mesh's own, without the instances'
        // scale.
        const MeshData *ma = MeshLibrary::get(a.mesh), *mb = MeshLibrary::get(b.mesh);
        return ma->bounds.extents.lengthSquared() < mb->bounds.extents.lengthSquared();
    };
    std::stable_sort(set.batches.begin(), set.batches.end(), bySize);
    return set;
}

}  // namespace

GlRenderer::GlRenderer() = default;
// Deletes GL objects, so the context must still be current here, unless release() ran earlier and
// left nothing to delete.
GlRenderer::~GlRenderer() { release(false); }

bool GlRenderer::init() {
    // Calling it again while ready is harmless; after release() it builds everything anew.
    if (ready_) return true;
    meshProgram_ = gl::buildProgram(gl::kMeshVertex, gl::kMeshFragment, "mesh");
    shadowProgram_ = gl::buildProgram(gl::kShadowVertex, gl::kShadowFragment, "shadow");
    quadProgram_ = gl::buildProgram(gl::kQuadVertex, gl::kQuadFragment, "quad");
    // One failed program undoes the others, so a failed init() leaves the renderer empty and can
    // be tried again.
    if (!meshProgram_ || !shadowProgram_ || !quadProgram_) {
        release(false);
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    // The vertex array records the layout together with the buffer bound at each pointer call.
    // drawQuads later replaces that buffer's storage but keeps its name, so this setup holds until
    // release().
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    const auto stride = GLsizei(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, r)));
    glEnableVertexAttribArray(3);
    // Tells the shader what the quad is: 0 an image, 1 a plain colour, 2 text, 3 outlined text.
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, mode)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    // Together with the zero height this forces ensureAtlas to build the atlas on the next
    // render().
    spriteVersion_ = UINT32_MAX;
    atlasHeight_ = 0;
    // The font survives release(), so after a lost context it is not loaded a second time.
    if (!font_.hasFont() && font_.loadDefault()) {
        // Arabic comes from a face of its own; DejaVu covers Latin, Cyrillic and Vietnamese.
        for (const std::string& path : TextShaper::arabicFonts())
            if (font_.addFallback(path) >= 0) break;
    }

    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    // Filled by position, so this order must match the order of the fields in mesh_.
    mesh_ = {at(meshProgram_, "u_viewProj"),      at(meshProgram_, "u_lightDir"),
             at(meshProgram_, "u_lightColor"),    at(meshProgram_, "u_skyAmbient"),
             at(meshProgram_, "u_groundAmbient"), at(meshProgram_, "u_unlit"),
             at(meshProgram_, "u_cameraPos"),     at(meshProgram_, "u_fogColor"),
             at(meshProgram_, "u_fogRange")};
    shadowViewProj_ = at(shadowProgram_, "u_viewProj");
    quadViewProj_ = at(quadProgram_, "u_viewProj");
    // glUniform acts on the program in use, so this comes first. The sampler's unit is stored in
    // the program and need not be set per draw; unit 0 is where ensureAtlas and uploadGlyphs bind
    // the atlas.
    glUseProgram(quadProgram_);
    glUniform1i(at(quadProgram_, "u_atlas"), 0);
    ready_ = true;
    return true;
}

void GlRenderer::release(bool contextLost) {
    // With a lost context the names are already gone, and in a new context the same numbers could
    // belong to other objects, so they are only forgotten.
    if (!contextLost) {
        for (auto& [id, m] : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        if (meshProgram_) glDeleteProgram(meshProgram_);
        if (shadowProgram_) glDeleteProgram(shadowProgram_);
        if (quadProgram_) glDeleteProgram(quadProgram_);
        if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
        if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
        if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
        if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    }
    // Runs in both cases. Empty maps and zero names are what make the next init() and gpuMesh()
    // create fresh objects, and what makes a second release() harmless.
    meshes_.clear();
    spriteRects_.clear();
    meshProgram_ = shadowProgram_ = quadProgram_ = 0;
    instanceBuffer_ = quadBuffer_ = quadVao_ = atlasTexture_ = 0;
    instanceCapacity_ = quadCapacity_ = 0;
    spriteVersion_ = UINT32_MAX;
    atlasHeight_ = 0;
    ready_ = false;
}

// Uploads a mesh the first time it is drawn and serves it from meshes_ afterwards. Later changes
// to the library's data do not reach the GPU until release() empties the cache.
GlRenderer::GpuMesh* GlRenderer::gpuMesh(MeshId id) {
    if (auto it = meshes_.find(id); it != meshes_.end()) return &it->second;
    const MeshData* data = MeshLibrary::get(id);
    // The failure is not remembered, so a mesh that gets its data later is picked up then.
    if (!data || data->indices.empty()) return nullptr;
    GpuMesh m;
    // Only the pointer is kept; drawBatch reads the index count and the sub-mesh ranges through
    // it, so the library's data must stay in place.
    m.data = data;
    // The sub-mesh ranges of the original data are applied to these indices, so both must list the
    // triangles in the same order.
    const SlottedMesh slotted = slottedMesh(*data);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(slotted.vertices.size() * sizeof(SlottedVertex)),
                 slotted.vertices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(SlottedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SlottedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SlottedVertex, normal)));
    // Location 10 lies beyond the instance attributes: 2 to 5 hold the model matrix and the colour
    // slots start at 6.
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SlottedVertex, slot)));
    // The index buffer's binding belongs to the vertex array, so it is bound while that is active
    // and the array is released first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(slotted.indices.size() * sizeof(uint32_t)),
                 slotted.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &meshes_.emplace(id, m).first->second;
}

void GlRenderer::ensureAtlas() {
    // Rebuilds only when the sprite library has changed or no atlas exists. It is costly: every
    // pixel is repacked and uploaded.
    if (spriteVersion_ == SpriteLibrary::version() && atlasHeight_ > 0) return;
    spriteVersion_ = SpriteLibrary::version();
    spriteRects_.clear();
    std::vector<SpriteId> ids;
    // Ids are taken to run from 1 without gaps, as the loop ends at the first missing one. Id 0
    // therefore has no rectangle and can stand for a plain quad.
    for (SpriteId id = 1; SpriteLibrary::get(id); ++id)
        if (SpriteLibrary::get(id)->width > 0 && SpriteLibrary::get(id)->height > 0) ids.push_back(id);
    // Tallest first packs shelves tightly.
    std::sort(ids.begin(), ids.end(), [](SpriteId a, SpriteId b) {
        return SpriteLibrary::get(a)->height > SpriteLibrary::get(b)->height;
    });

    // Sprites take the top rows of the atlas, as many as they need; the glyphs the rows below.
    int spriteRows = 256;
    std::vector<std::pair<SpriteId, AtlasRect>> placed;
    // Tries 256 rows, then 512 and so on, each time with an empty packer, until every sprite fits
    // or the limit is passed.
    for (; spriteRows <= kMaxSpriteRows; spriteRows *= 2) {
        AtlasPacker packer(kAtlasWidth, spriteRows, kSpritePadding);
        placed.clear();
        bool fits = true;
        for (SpriteId id : ids) {
            const ImageData* img = SpriteLibrary::get(id);
            auto spot = packer.insert(img->width + kSpritePadding, img->height + kSpritePadding);
            if (!spot) {
                fits = false;
                break;
            }
            // The packer reserved the padding too; moving in by half of it puts a sprite given the
            // spot (0, 0) at (4, 4), with a margin on all sides.
            placed.push_back(
                {id, {spot->x + kSpritePadding / 2, spot->y + kSpritePadding / 2, img->width, img->height}});
        }
        if (fits) break;
    }
    // If no size was enough, the loop has doubled past the limit. `placed` then holds what the
    // last try managed, and those sprites are still drawn.
    spriteRows = std::min(spriteRows, kMaxSpriteRows);
    if (placed.size() < ids.size())
        log::error("RENDER: the sprites do not fit the atlas; some are not drawn");
    // copyGlyphs, uploadGlyphs and the text functions use this as the first row of the glyphs, so
    // it must be set before copyGlyphs runs below.
    spriteRows_ = spriteRows;
    atlasHeight_ = spriteRows + FontAtlas::kAtlasSize;

    // Transparent white everywhere, so filtering at sprite edges never darkens a tint.
    atlasPixels_.assign(size_t(kAtlasWidth) * size_t(atlasHeight_) * 4, 255);
    for (size_t i = 3; i < atlasPixels_.size(); i += 4) atlasPixels_[i] = 0;
    const float w = float(kAtlasWidth), h = float(atlasHeight_);
    for (auto& [id, rect] : placed) {
        const ImageData* img = SpriteLibrary::get(id);
        // An image with too few bytes is left out of spriteRects_, which addSprite treats as
        // having no image.
        if (img->rgba.size() < size_t(img->width) * size_t(img->height) * 4) continue;
        for (int y = 0; y < img->height; ++y)
            std::memcpy(&atlasPixels_[(size_t(rect.y + y) * size_t(kAtlasWidth) + size_t(rect.x)) * 4],
                        &img->rgba[size_t(y) * size_t(img->width) * 4], size_t(img->width) * 4);
        // The edges sit on texel centres: a sprite 64 wide at x 4 is sampled from 4.5 to 67.5, so
        // filtering at full size does not reach into the padding.
        SpriteRect r{(float(rect.x) + 0.5f) / w, (float(rect.y) + 0.5f) / h,
                     (float(rect.x + rect.width) - 0.5f) / w, (float(rect.y + rect.height) - 0.5f) / h};
        r.trim = opaqueBounds(*img);
        spriteRects_[id] = r;
    }
    // After the fill above, which would otherwise wipe the glyphs, and before the upload that
    // carries both.
    copyGlyphs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, atlasHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlasPixels_.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The whole texture has just gone up, glyphs included, so uploadGlyphs need not send them
    // again.
    font_.markUploaded();
    // Looked up with every rebuild, as the library's contents may have changed since the last one.
    roundedSprite_ = SpriteLibrary::find("rounded");
}

void GlRenderer::copyGlyphs() {
    // The glyphs' distance values go into the alpha of the rows below the sprites; one texture
    // for everything keeps the quad shader to a single fetch.
    const std::vector<uint8_t>& g = font_.pixels();
    const int n = FontAtlas::kAtlasSize;
    for (int y = 0; y < n; ++y) {
        // The glyph square starts at the left edge of the atlas, so it must not be wider than
        // kAtlasWidth.
        uint8_t* row = &atlasPixels_[(size_t(spriteRows_ + y) * size_t(kAtlasWidth)) * 4];
        const uint8_t* src = &g[size_t(y) * size_t(n)];
        // Only alpha is written; the colour stays the white that ensureAtlas filled in, so a
        // text's tint is not changed.
        for (int x = 0; x < n; ++x) row[size_t(x) * 4 + 3] = src[x];
    }
}

// drawQuads calls this after the texts are laid out and before drawing them, so glyphs that were
// added on the way are in the texture in time.
void GlRenderer::uploadGlyphs() {
    if (!font_.dirty()) return;
    copyGlyphs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is a block inside wider rows: each step down must skip a full atlas row, though
    // only the glyph square's width is sent.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kAtlasWidth);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, spriteRows_, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RGBA,
                    GL_UNSIGNED_BYTE, &atlasPixels_[size_t(spriteRows_) * size_t(kAtlasWidth) * 4]);
    // Pixel store settings are global, and 0 lets later uploads go by their own width again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The smaller levels are derived from the largest one and would still show the old glyphs.
    glGenerateMipmap(GL_TEXTURE_2D);
    font_.markUploaded();
}

void GlRenderer::uploadInstances(const std::vector<InstanceData>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = data.size() * sizeof(InstanceData);
    // Grows to half as much again as needed, so 100 instances reserve room for 150 and small
    // changes do not resize it. The floor is 64 instances, and it does not shrink before
    // release().
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<size_t>(bytes + bytes / 2, 64 * sizeof(InstanceData));
    }
    // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());
}

// The mesh's vertex array must be bound before the call, since the pointers are recorded in it.
// They stay there, so each draw has to set them again for its own slice.
void GlRenderer::bindInstanceAttributes(size_t first) {
    // GLES 3.0 has no base instance, so each batch points the per-instance attributes at its
    // own slice of the shared buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = GLsizei(sizeof(InstanceData));
    const size_t base = first * sizeof(InstanceData);
    // A matrix takes four locations, one per 16-byte column, and the model must be the first
    // member of InstanceData for these offsets to hold. For first = 10, the third column is read
    // at 10 * stride + 32.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 16));
        // A divisor of 1 moves the attribute on once per instance rather than once per vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    // Each slot's colour is four bytes, normalised to 0..1. Locations 6 to 9 leave room for four
    // slots before the vertex's own slot at 10.
    for (GLuint s = 0; s < kColorSlots; ++s) {
        glEnableVertexAttribArray(6 + s);
        glVertexAttribPointer(6 + s, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, colors) + s * 4));
        glVertexAttribDivisor(6 + s, 1);
    }
}

// Expects the mesh program in use and the instances already uploaded. It may leave the front face
// switched, so callers set it back after their loop.
void GlRenderer::drawBatch(const InstanceBatch& b) {
    GpuMesh* m = gpuMesh(b.mesh);
    if (!m || b.instanceCount == 0) return;
    SubMesh range{0, uint32_t(m->data->indices.size())};
    if (b.subMesh != kWholeMesh) {
        // A sub-mesh number the mesh does not have is skipped rather than read out of bounds.
        if (size_t(b.subMesh) >= m->data->subMeshes.size()) return;
        range = m->data->subMeshes[size_t(b.subMesh)];
    }
    if (range.indexCount == 0) return;
    glBindVertexArray(m->vao);
    bindInstanceAttributes(b.firstInstance);
    glUniform1f(mesh_.unlit, b.unlit ? 1.0f : 0.0f);
    // A mirrored matrix reverses the triangles' winding. Without the switch, back-face culling
    // would remove the sides facing the camera.
    glFrontFace(b.mirrored ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(range.firstIndex) * sizeof(uint32_t)),
                            GLsizei(b.instanceCount));
    ++stats_.drawCalls;
    // Three indices make a triangle: 36 indices drawn for 10 instances count as 120.
    stats_.triangles += int64_t(range.indexCount / 3) * b.instanceCount;
}

// Runs once per frame, before the cameras. The layer is stored with each particle so that
// uploadCameraInstances can choose for each camera without walking the world again.
void GlRenderer::collectParticles(World& world) {
    particles_.clear();
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            auto* e = dynamic_cast<const ParticleEmitter*>(c.get());
            if (!e || !e->enabled()) continue;
            for (const ParticleEmitter::Particle& p : e->particles()) {
                // A lifetime of zero or less counts as finished, which also avoids the division.
                float t = e->lifetime > 0 ? clamp01(p.age / e->lifetime) : 1.0f;
                Color col = lerpColor(e->color, e->colorEnd, t);
                if (col.a <= 0.01f) continue;
                // Particles shrink to 65% over their life: a size of 0.2 ends at 0.13.
                float size = e->size * (1.0f - 0.35f * t);
                // Tumbling makes the little cubes sparkle as the light catches their faces.
                Quat spin = Quat::euler(p.age * 420.0f + p.velocity.x * 40.0f,
                                        p.age * 300.0f + p.velocity.z * 40.0f, 0);
                Mat4 m = modelMatrix(p.position, spin, {size, size, size});
                ParticleInstance pi{};
                std::memcpy(pi.data.model, m.data(), sizeof pi.data.model);
                setInstanceColor(pi.data, col);
                pi.layer = o.layer();
                particles_.push_back(pi);
            }
        }
    });
}

void GlRenderer::render(World& world, int width, int height) {
    // Reset before the ready check, so a frame that draws nothing reports zeros and not the last
    // frame's figures.
    stats_ = {};
    if (!ready_) return;
    const double start = threadCpuMs();
    blinkClock_ = world.time().unscaledTime;
    glViewport(0, 0, width, height);
    // A scissor left on from elsewhere would also cut glClear.
    glDisable(GL_SCISSOR_TEST);
    // Before the cameras, because addSprite and addText turn image positions into atlas positions
    // as they emit vertices.
    ensureAtlas();
    std::vector<Camera*> cameras;
    {
        CpuSpan building(stats_.buildMs);
        collectParticles(world);
        cameras = world.render().activeCameras();
    }
    if (cameras.empty()) {
        // Without a camera nothing else would clear the window, and the old picture could remain.
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        for (size_t i = 0; i < cameras.size(); ++i) drawCamera(world, *cameras[i], i == 0);
        glBindVertexArray(0);
    }
    // What is not building counts as submitting: 5 ms in total with 2 ms of spans gives 3. The
    // spans inside drawCamera and drawQuads add to the same buildMs.
    stats_.submitMs = threadCpuMs() - start - stats_.buildMs;
}

// Transforms the point (x, y, 0) on the CPU, so quads of different objects can share one draw
// call. The bottom row of the matrix is ignored, so it must not hold a perspective.
void GlRenderer::addVertex(const Mat4& m, float x, float y, float u, float v, Color c, float mode) {
    Vertex2D out;
    out.x = m[0] * x + m[4] * y + m[12];
    out.y = m[1] * x + m[5] * y + m[13];
    out.z = m[2] * x + m[6] * y + m[14];
    out.u = u, out.v = v;
    out.r = toByte(c.r), out.g = toByte(c.g), out.b = toByte(c.b), out.a = toByte(c.a);
    out.mode = mode;
    quadVertices_.push_back(out);
}

// Emits a quad centred on the model's origin. An image missing from the atlas becomes a plain quad
// if solidWhenEmpty is set, and nothing otherwise.
void GlRenderer::addSprite(const Mat4& model, SpriteId sprite, Color color, Vec2 size, float fill,
                           bool radial, bool solidWhenEmpty) {
    if (color.a <= 0) return;
    SpriteRect rect{0, 0, 1, 1, {0, 0, 1, 1}};
    float mode = 0;
    if (auto it = spriteRects_.find(sprite); it != spriteRects_.end()) {
        rect = it->second;
    } else if (solidWhenEmpty) {
        mode = 1;
    } else {
        return;
    }
    auto emit = [&](float u, float v) {  // u, v over the whole image, v from the top
        // v runs down the image while y runs up, hence the flip: (0, 0) lands at the top left,
        // (-size.x / 2, size.y / 2).
        addVertex(model, (u - 0.5f) * size.x, (0.5f - v) * size.y, rect.u0 + (rect.u1 - rect.u0) * u,
                  rect.v0 + (rect.v1 - rect.v0) * v, color, mode);
    };
    if (radial) {
        // A radial fill is cut from the whole image and does not use the trimmed box.
        for (const hr::QuadVertex& q : filledQuad(fill, true)) emit(q.uv.x, q.uv.y);
        return;
    }
    // A left-to-right fill ends at `fill`; the quad covers only the image's opaque part of that.
    const auto& t = rect.trim;
    // The fill is measured over the whole image: with visible columns from 0.25 to 0.75, a fill of
    // 0.5 draws 0.25 to 0.5, and one of 0.2 draws nothing.
    float u0 = t[0], u1 = std::min(t[2], clamp01(fill)), v0 = t[1], v1 = t[3];
    if (u1 <= u0 || v1 <= v0) return;
    emit(u0, v1), emit(u1, v1), emit(u1, v0);
    emit(u0, v1), emit(u1, v0), emit(u0, v0);
}

// Returns the text's width in the model's units, which addTextField needs to place the caret. `cs`
// scales a layout made at character size 1.
float GlRenderer::addText(const Mat4& model, const std::string& text, Color color, float cs,
                          TextAnchor anchor, bool outline, Vec2 offset, float maxWidth) {
    if (text.empty() || color.a <= 0) return 0;
    // The rest of this function serves only when no font is loaded.
    if (font_.hasFont()) return addShapedText(model, text, color, cs, anchor, outline, offset, maxWidth);
    std::u32string cps = utf8::decode(text);
    TextBlock block = layoutText(
        cps, [&](char32_t c) { return font_.advance(c); }, anchor);
    const float mode = outline ? 3.0f : 2.0f;
    for (const PlacedChar& pc : block.chars) {
        GlyphQuad g = font_.glyph(pc.codepoint);
        if (!g.visible) continue;
        // From the font's own atlas to its place in the shared one.
        const float su = float(FontAtlas::kAtlasSize) / float(kAtlasWidth),
                    sv = float(FontAtlas::kAtlasSize) / float(atlasHeight_);
        // Glyph coordinates cover the font's square alone. They are scaled down to its share of
        // the atlas and moved below the sprite rows; were that square half the atlas width, u 0.5
        // would become 0.25.
        const float v0 = float(spriteRows_) / float(atlasHeight_);
        g.u0 *= su, g.u1 *= su, g.v0 = v0 + g.v0 * sv, g.v1 = v0 + g.v1 * sv;
        float x0 = (pc.x + g.x0) * cs + offset.x, x1 = (pc.x + g.x1) * cs + offset.x;
        float y0 = (pc.lineY + g.y0) * cs + offset.y, y1 = (pc.lineY + g.y1) * cs + offset.y;
        // The lower edge takes v1, as texture rows count from the top. Six vertices make two
        // triangles.
        addVertex(model, x0, y0, g.u0, g.v1, color, mode);
        addVertex(model, x1, y0, g.u1, g.v1, color, mode);
        addVertex(model, x1, y1, g.u1, g.v0, color, mode);
        addVertex(model, x0, y0, g.u0, g.v1, color, mode);
        addVertex(model, x1, y1, g.u1, g.v0, color, mode);
        addVertex(model, x0, y1, g.u0, g.v0, color, mode);
    }
    return block.width * cs;
}

float GlRenderer::addShapedText(const Mat4& model, const std::string& text, Color color, float cs,
                                TextAnchor anchor, bool outline, Vec2 offset, float maxWidth) {
    const std::vector<ShapedLine> lines = shaper_.shape(text);
    float widestLine = 0;
    for (const ShapedLine& line : lines) widestLine = std::max(widestLine, line.width);
    // A text too wide shrinks as a whole, its line spacing included: a width of 10 at size 0.5
    // takes 5, so a limit of 4 lowers the size to 0.4. A maxWidth of 0 means no limit.
    if (maxWidth > 0 && widestLine * cs > maxWidth) cs = maxWidth / widestLine;
    const float mode = outline ? 3.0f : 2.0f;
    const float height = float(lines.size());
    float widest = 0;
    const float su = float(FontAtlas::kAtlasSize) / float(kAtlasWidth),
                sv = float(FontAtlas::kAtlasSize) / float(atlasHeight_);
    const float v0 = float(spriteRows_) / float(atlasHeight_);
    for (size_t li = 0; li < lines.size(); ++li) {
        const ShapedLine& line = lines[li];
        widest = std::max(widest, line.width);
        // Each line is aligned on its own, so centred lines of different lengths share a middle.
        const float left = anchor == TextAnchor::Left    ? 0.0f
                           : anchor == TextAnchor::Right ? -line.width
                                                         : -line.width * 0.5f;
        // Lines are one unit high and the block is centred on the origin: two lines sit at 0.5 and
        // -0.5.
        const float lineY = height * 0.5f - (float(li) + 0.5f);
        for (const ShapedGlyph& sg : line.glyphs) {
            // The index is valid only within its face, since one line can mix the main font and a
            // fallback.
            GlyphQuad g = font_.glyphByIndex(sg.face, sg.index);
            if (!g.visible) continue;
            // From the font's own atlas to its place in the shared one.
            g.u0 *= su, g.u1 *= su, g.v0 = v0 + g.v0 * sv, g.v1 = v0 + g.v1 * sv;
            float x0 = (left + sg.x + g.x0) * cs + offset.x, x1 = (left + sg.x + g.x1) * cs + offset.x;
            float y0 = (lineY + sg.y + g.y0) * cs + offset.y, y1 = (lineY + sg.y + g.y1) * cs + offset.y;
            addVertex(model, x0, y0, g.u0, g.v1, color, mode);
            addVertex(model, x1, y0, g.u1, g.v1, color, mode);
            addVertex(model, x1, y1, g.u1, g.v0, color, mode);
            addVertex(model, x0, y0, g.u0, g.v1, color, mode);
            addVertex(model, x1, y1, g.u1, g.v0, color, mode);
            addVertex(model, x0, y1, g.u0, g.v0, color, mode);
        }
    }
    // Uses the character size after any shrinking, so it is the width really drawn.
    return widest * cs;
}

// Background, text and caret go into the same quad item, so the sort cannot separate them and they
// stack in the order added here.
void GlRenderer::addTextField(const Mat4& model, const TextInputField& f) {
    addSprite(model, roundedSprite_, f.background, f.size, 1.0f, false, true);
    const float cs = f.characterSize;
    // For a field 4 wide with size 0.5 the text starts at -2 + 0.15 = -1.85.
    const float left = -f.size.x * 0.5f + kTextPadding * cs;
    const bool empty = f.text.empty();
    Color c = f.color;
    // The placeholder is drawn in the text's colour, fainter.
    if (empty) c.a *= 0.45f;
    float width = addText(model, empty ? f.placeholder : f.text, c, cs, TextAnchor::Left, false, {left, 0});
    // A caret that blinks twice a second while the field takes typing.
    if (f.focused && std::fmod(blinkClock_, 1.0) < 0.5) {
        // While the field is empty, `width` is the placeholder's, so the caret stays at the start.
        float x = left + (empty ? 0 : width) + 0.04f * cs, w = 0.07f * cs, h = 0.42f * cs;
        for (auto [px, py] : {std::pair{x, -h}, {x + w, -h}, {x + w, h}, {x, -h}, {x + w, h}, {x, h}})
            addVertex(model, px, py, 0, 0, f.color, 1);
    }
}

// One camera's picture, pass by pass. The order is the look: opaque meshes write depth, then
// everything blended over them without writing it: shadows on the ground, see-through meshes,
// particles, and last the sprites and texts.
void GlRenderer::drawCamera(World& world, Camera& cam, bool firstCamera) {
    // Must come before any drawing, as it resets the depth left by the previous camera.
    clearTarget(cam, firstCamera);
    CameraView view{};
    BatchSet set;
    {
        CpuSpan building(stats_.buildMs);
        view = cameraView(cam);
        collectRenderers(world, view);
        set = sortedMeshBatches(items_);
    }
    // Only the instances are moved out; the batches stay in `set` and are used by both mesh passes
    // below.
    const InstanceRanges ranges = uploadCameraInstances(std::move(set.instances), view.cullingMask);
    drawOpaqueMeshes(set.batches, cam, view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque meshes still hide what lies behind them, but blended
    // things do not hide each other.
    glDepthMask(GL_FALSE);
    drawShadows(view.viewProj, ranges.shadowFirst);
    drawTransparentMeshes(set.batches);
    drawParticles(ranges);
    drawQuads(view.viewProj);
    glDepthMask(GL_TRUE);
}

void GlRenderer::clearTarget(const Camera& cam, bool firstCamera) {
    // glClear leaves depth alone while the mask is off, and code outside a camera's passes may
    // have changed it.
    glDepthMask(GL_TRUE);
    // The first camera clears the colour even if it asks for depth only, as there is no picture of
    // this frame beneath it yet.
    if (firstCamera || !cam.clearDepthOnly) {
        const Color& c = cam.clearColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Keeps the earlier cameras' picture and draws over it, without their depth getting in the
        // way.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

GlRenderer::CameraView GlRenderer::cameraView(const Camera& cam) {
    const GameObject& camObj = cam.gameObject();
    // Filled by position, so this must follow the order of CameraView's fields.
    return {cam.viewProjectionMatrix(), cam.frustum(),   cam.screenSizer(), camObj.position(),
            camObj.forward(),           cam.cullingMask, cam.orthographic};
}

void GlRenderer::collectRenderers(World& world, const CameraView& view) {
    items_.clear();
    shadows_.clear();
    quadVertices_.clear();
    quadItems_.clear();
    uint32_t order = 0;
    RenderWorld& rw = world.render();
    // Each camera culls for itself: only renderers of active objects, on its layers, whose bounds
    // reach into its view.
    for (uint32_t slot : rw.liveSlots()) {
        Renderer* r = rw.renderers()[slot];
        if (!r || !r->isActiveAndEnabled()) continue;
        // Layers wrap at 32 to keep the shift in range: layer 33 tests bit 1.
        if (!(view.cullingMask & (1u << (r->gameObject().layer() & 31)))) continue;
        const Bounds bounds = rw.boundsOf(*r);
        if (!view.frustum.intersects(bounds)) continue;
        // Counts the visible renderers and gives drawQuads its last tie-break, without which equal
        // quads could swap places, as std::sort is not stable.
        ++order;
        visitRenderer(*r, Overloaded{
                              [&](const MeshRenderer& m) { collectMesh(m, bounds, view); },
                              [&](const Renderer& flat) { collectQuads(flat, order, view); },
                          });
    }
}

void GlRenderer::collectMesh(const MeshRenderer& mr, const Bounds& bounds, const CameraView& view) {
    // Small on screen, a simpler mesh of the same sub-meshes stands in.
    const MeshId mesh = mr.lods.empty() ? mr.mesh() : mr.meshForScreenSize(view.sizer.screenSize(bounds));
    const MeshData* md = MeshLibrary::get(mesh);
    if (!md) return;
    // The item points at the renderer's materials instead of copying them, so they must not change
    // until sortedMeshBatches has used the list.
    items_.push_back({mesh, uint32_t(md->subMeshes.size()), mr.materials.data(),
                      uint32_t(mr.materials.size()), worldMatrix(mr.gameObject())});
    // An orthographic camera looks at flat overlays, where a ground shadow means nothing.
    if (mr.castShadow && !view.orthographic)
        if (auto s = blobShadow(bounds)) shadows_.push_back(*s);
}

void GlRenderer::collectQuads(const Renderer& r, uint32_t order, const CameraView& view) {
    const GameObject& o = r.gameObject();
    // Remembers where this renderer's vertices begin, so the quad item can name its stretch of the
    // shared stream.
    const auto first = uint32_t(quadVertices_.size());
    addQuads(r, worldMatrix(o));
    const auto count = uint32_t(quadVertices_.size()) - first;
    // Depth is measured along the view direction, not as straight distance: an object 3 to the
    // side and 4 ahead has depth 4, not 5. Renderers that emitted nothing get no item.
    if (count)
        quadItems_.push_back(
            {r.sortingOrder, dot(o.position() - view.position, view.forward), order, first, count});
}

void GlRenderer::addQuads(const Renderer& r, const Mat4& model) {
    visitRenderer(
        r,
        Overloaded{
            [](const MeshRenderer&) {},  // drawn as instanced batches, never as quads
            [&](const SpriteRenderer& s) { addSprite(model, s.sprite, s.color, s.size, 1.0f, false, false); },
            [&](const Image& img) {
                // Unlike a sprite renderer, an image whose sprite is not in the atlas is drawn as
                // a plain rectangle.
                addSprite(model, img.sprite, img.color, img.size, img.fillAmount, img.radial, true);
            },
            [&](const TextRenderer& t) {
                addText(model, t.text, t.color, t.characterSize, t.anchor, t.outline, {}, t.maxWidth);
            },
            [&](const TextInputField& f) { addTextField(model, f); },
        });
}

// The meshes' instances must come first, because their batches hold positions counted from the
// start of the buffer. With 10 mesh instances, 3 shadows and 5 visible particles, shadowFirst is
// 10, particleFirst 13 and particleCount 5.
GlRenderer::InstanceRanges GlRenderer::uploadCameraInstances(std::vector<InstanceData>&& meshInstances,
                                                             uint32_t cullingMask) {
    // One buffer for the frame's instances: the mesh batches', then the shadows', then the
    // particles' this camera sees.
    uploads_ = std::move(meshInstances);
    InstanceRanges ranges;
    ranges.shadowFirst = uploads_.size();
    uploads_.insert(uploads_.end(), shadows_.begin(), shadows_.end());
    ranges.particleFirst = uploads_.size();
    for (const ParticleInstance& p : particles_)
        if (cullingMask & (1u << (p.layer & 31))) uploads_.push_back(p.data);
    ranges.particleCount = uploads_.size() - ranges.particleFirst;
    uploadInstances(uploads_);
    return ranges;
}

void GlRenderer::drawOpaqueMeshes(const std::vector<InstanceBatch>& batches, const Camera& cam,
                                  const CameraView& view) {
    // Sets all the state it needs, since the previous camera's quads turned culling off and left
    // blending on, and the ad screen turns the depth test off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mesh_.viewProj, 1, GL_FALSE, view.viewProj.data());
    glUniform3f(mesh_.lightDir, kLightDirection.x, kLightDirection.y, kLightDirection.z);
    glUniform3f(mesh_.lightColor, kLightColor.x, kLightColor.y, kLightColor.z);
    glUniform3f(mesh_.skyAmbient, kSkyAmbient.x, kSkyAmbient.y, kSkyAmbient.z);
    glUniform3f(mesh_.groundAmbient, kGroundAmbient.x, kGroundAmbient.y, kGroundAmbient.z);
    glUniform3f(mesh_.cameraPos, view.position.x, view.position.y, view.position.z);
    // The haze takes the camera's clear colour, so distant meshes can fade into the background.
    glUniform3f(mesh_.fogColor, cam.clearColor.r, cam.clearColor.g, cam.clearColor.b);
    // For an orthographic camera the range starts too far away to touch anything.
    if (view.orthographic)
        glUniform2f(mesh_.fogRange, 1e9f, 2e9f);
    else
        glUniform2f(mesh_.fogRange, kFogStart, kFogEnd);
    for (const InstanceBatch& b : batches)
        if (!b.transparent) drawBatch(b);
    // The last batch may have been mirrored, and the shadow plane is drawn next with culling still
    // on.
    glFrontFace(GL_CCW);
}

// Draws one plane per shadow in a single call; firstInstance is where uploadCameraInstances put
// them.
void GlRenderer::drawShadows(const Mat4& viewProj, size_t firstInstance) {
    if (shadows_.empty()) return;
    GpuMesh* plane = gpuMesh(MeshLibrary::plane());
    if (!plane) return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, viewProj.data());
    // Bound first, as bindInstanceAttributes writes into the current vertex array.
    glBindVertexArray(plane->vao);
    bindInstanceAttributes(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(plane->data->indices.size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(shadows_.size()));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(plane->data->indices.size() / 3) * int64_t(shadows_.size());
}

void GlRenderer::drawTransparentMeshes(const std::vector<InstanceBatch>& batches) {
    // Back to the mesh program the shadows switched away from; the particles draw with it too.
    glUseProgram(meshProgram_);
    // Drawn in the order sortedMeshBatches kept, after the shadows, so they tint the shadows
    // behind them.
    for (const InstanceBatch& b : batches)
        if (b.transparent) drawBatch(b);
    glFrontFace(GL_CCW);
}

void GlRenderer::drawParticles(const InstanceRanges& ranges) {
    if (!ranges.particleCount) return;
    GpuMesh* cube = gpuMesh(MeshLibrary::cube());
    if (!cube) return;
    glBindVertexArray(cube->vao);
    bindInstanceAttributes(ranges.particleFirst);
    // Batches pass 0 or 1 here; particles use a value between, partly lit. drawBatch sets it for
    // each batch, so it does not carry over.
    glUniform1f(mesh_.unlit, 0.55f);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(cube->data->indices.size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(ranges.particleCount));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(cube->data->indices.size() / 3) * int64_t(ranges.particleCount);
}

// Draws the collected quads in one call. The caller sets blending and depth; the ad screen uses it
// as well, with its own projection.
void GlRenderer::drawQuads(const Mat4& viewProj) {
    if (quadItems_.empty()) return;
    {
        CpuSpan building(stats_.buildMs);
        // Lower sorting orders first; within one order, far before near so blending stacks right.
        std::sort(quadItems_.begin(), quadItems_.end(), [](const QuadItem& a, const QuadItem& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.order < b.order;
        });
        // GL blends triangles in the order of the buffer, so copying the vertices in sorted order
        // is what makes a single call stack them correctly.
        sortedQuads_.clear();
        for (const QuadItem& q : quadItems_)
            sortedQuads_.insert(sortedQuads_.end(), quadVertices_.begin() + q.first,
                                quadVertices_.begin() + q.first + q.count);
    }
    uploadGlyphs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Quads can be seen from behind or be mirrored, so neither side is dropped. drawOpaqueMeshes
    // turns culling on again.
    glDisable(GL_CULL_FACE);
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, viewProj.data());
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    size_t bytes = sortedQuads_.size() * sizeof(Vertex2D);
    // Spare room as in uploadInstances; the storage is then replaced on each call, so the driver
    // need not wait for the previous camera's quads.
    if (bytes > quadCapacity_) quadCapacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sortedQuads_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(sortedQuads_.size()));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(sortedQuads_.size() / 3);
}

}  // namespace hr
