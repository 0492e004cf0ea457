#pragma once
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hr {

// Draws a mesh with one material per sub-mesh. All copies of one mesh and material set are drawn
// in one instanced call.
class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    // One white material to start with. Filled in the constructor: GCC 12 misreads a braced default
    // member initialiser of a vector here as possibly uninitialised in optimised builds.
    MeshRenderer() { materials.emplace_back(); }
    MeshRenderer(const MeshRenderer&) = default;
    RenderKind kind() const override { return RenderKind::Mesh; }

    std::vector<Material> materials;
    bool castShadow = true;  // a soft round shadow on the ground under the object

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
