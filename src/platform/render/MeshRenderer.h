#pragma once
#include <limits>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hr {

// A simpler mesh drawn in place of a renderer's own while the object is small on screen: the
// height of its bounds' sphere, as a share of the view's height, at most `maxScreenSize`. Its
// sub-meshes match the own mesh's, so the same materials dress it.
struct MeshLod {
    MeshId mesh = 0;
    float maxScreenSize = 0;
};

// Draws a mesh with one material per sub-mesh. All copies of one mesh are drawn in one instanced
// call whatever their colours; far or small ones may take a simpler mesh (see lods).
class MeshRenderer final : public Behaviour<MeshRenderer, Renderer> {
public:
    // One white material to start with. Filled in the constructor: GCC 12 misreads a braced default
    // member initialiser of a vector here as possibly uninitialised in optimised builds.
    MeshRenderer() { materials.emplace_back(); }
    MeshRenderer(const MeshRenderer&) = default;
    RenderKind kind() const override { return RenderKind::Mesh; }

    std::vector<Material> materials;
    bool castShadow = true;  // a soft round shadow on the ground under the object
    // Simpler meshes for small sizes on screen, in any order; the one with the smallest
    // maxScreenSize that still covers the size is drawn, the own mesh above them all.
    std::vector<MeshLod> lods;

    // The mesh to draw at this size on screen.
    MeshId meshForScreenSize(float size) const {
        MeshId best = mesh_;
        float bestLimit = std::numeric_limits<float>::infinity();
        for (const MeshLod& l : lods)
            if (l.mesh && size <= l.maxScreenSize && l.maxScreenSize < bestLimit) {
                best = l.mesh;
                bestLimit = l.maxScreenSize;
            }
        return best;
    }

    MeshId mesh() const { return mesh_; }
    // Sets the mesh and takes its bounds for culling.
    void setMesh(MeshId id);
    Material& material(size_t i = 0) {
        if (materials.size() <= i) materials.resize(i + 1);
        return materials[i];
    }

private:
    MeshId mesh_ = 0;
};

}  // namespace hr
