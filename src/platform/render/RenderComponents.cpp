/*
 * Connects renderers to mesh bounds and keeps the process-wide store of named images. Sprite ids
 * are positions in entries plus one, and byName maps a name to its id, so the two must grow
 * together.
 */
#include <map>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace hr {

void MeshRenderer::setMesh(MeshId id) {
    mesh_ = id;
    // An unknown id, 0 included, is still stored but leaves the previous bounds in place.
    if (const MeshData* m = MeshLibrary::get(id)) localBounds = m->bounds;
}

namespace {
struct SpriteEntry {
    std::string name;
    ImageData image;
};
struct SpriteStore {
    std::vector<SpriteEntry> entries;
    std::map<std::string, SpriteId, std::less<>> byName;
    uint32_t version = 0;
};
SpriteStore& sprites() {
    static SpriteStore store;
    return store;
}
}  // namespace

SpriteId SpriteLibrary::add(std::string name, ImageData image) {
    SpriteStore& s = sprites();
    ++s.version;
    if (auto it = s.byName.find(name); it != s.byName.end()) {
        // Replacing keeps the id, so holders of it get the new image.
        s.entries[it->second - 1].image = std::move(image);
        return it->second;
    }
    // The name is copied here because the map takes it by move afterwards.
    s.entries.push_back({name, std::move(image)});
    auto id = static_cast<SpriteId>(s.entries.size());
    s.byName.emplace(std::move(name), id);
    return id;
}

SpriteId SpriteLibrary::find(std::string_view name) {
    auto& s = sprites();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? 0 : it->second;
}

const ImageData* SpriteLibrary::get(SpriteId id) {
    auto& s = sprites();
    return id == 0 || id > s.entries.size() ? nullptr : &s.entries[id - 1].image;
}

const std::string& SpriteLibrary::name(SpriteId id) {
    static const std::string none;
    auto& s = sprites();
    return id == 0 || id > s.entries.size() ? none : s.entries[id - 1].name;
}

uint32_t SpriteLibrary::version() { return sprites().version; }

}  // namespace hr
