#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "arena/Minion.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/InstanceBatching.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Skins.h"

namespace hr::test {
namespace {

float colourDistance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

const MeshRenderer& cubeOf(ObjectRef skin) {
    ObjectRef cube = skin->findChild("Cube");
    EXPECT_TRUE(cube) << skin->name();
    return *cube->get<MeshRenderer>();
}

class SkinsTest : public ::testing::Test {
protected:
    World world{3};
    std::vector<ObjectRef> skinList = skins::createSkinTemplates(world);
};

TEST_F(SkinsTest, EverySkinIsATemplateWithAThreeMaterialCubeOfLeaderHeight) {
    ASSERT_GE(skinList.size(), 45u);
    ASSERT_EQ(skinList.size(), skins::catalogue().size());
    for (ObjectRef skin : skinList) {
        ASSERT_TRUE(skin->isTemplate());
        const MeshRenderer& cube = cubeOf(skin);
        ASSERT_EQ(cube.materials.size(), 3u) << skin->name();
        const MeshData* mesh = MeshLibrary::get(cube.mesh());
        ASSERT_NE(mesh, nullptr) << skin->name();
        ASSERT_EQ(mesh->subMeshes.size(), 3u) << skin->name();
        for (const SubMesh& part : mesh->subMeshes) EXPECT_GT(part.indexCount, 0u) << skin->name();
        const float top = mesh->bounds.max().y;
        EXPECT_GT(top, 1.0f) << skin->name();
        EXPECT_LT(top, 1.75f) << skin->name();
        EXPECT_NEAR(mesh->bounds.min().y, 0.0f, 0.05f) << skin->name() << " stands on its feet";
    }
}

// Two skins look alike only if they share the model and their body colours are close.
TEST_F(SkinsTest, NoTwoSkinsLookAlike) {
    for (size_t i = 0; i < skinList.size(); ++i)
        for (size_t j = i + 1; j < skinList.size(); ++j) {
            const MeshRenderer& a = cubeOf(skinList[i]);
            const MeshRenderer& b = cubeOf(skinList[j]);
            const MeshData& ma = *MeshLibrary::get(a.mesh());
            const MeshData& mb = *MeshLibrary::get(b.mesh());
            const bool sameShape = ma.vertices.size() == mb.vertices.size() &&
                                   distance(ma.bounds.extents, mb.bounds.extents) < 0.02f;
            const bool sameBody = colourDistance(a.materials[0].color, b.materials[0].color) < 0.2f;
            EXPECT_FALSE(sameShape && sameBody) << skinList[i]->name() << " and " << skinList[j]->name();
        }
}

TEST_F(SkinsTest, TheListHasManyAnimalsAndAccessories) {
    std::set<skins::Animal> animals;
    int hats = 0;
    for (const skins::SkinDef& def : skins::catalogue()) {
        animals.insert(def.animal);
        hats += def.hat != skins::Hat::None ? 1 : 0;
    }
    EXPECT_GE(animals.size(), 15u);
    EXPECT_GE(hats, 15);
}

TEST_F(SkinsTest, ThePetTemplateCarriesItsPartsForTheCrowdToDress) {
    skins::PetSettings settings;
    settings.colliderRadius = 0.28f;
    settings.mass = 0.5f;
    settings.layer = 3;
    ObjectRef pet = skins::createPetTemplate(world, settings);
    ASSERT_TRUE(pet->isTemplate());
    EXPECT_EQ(pet->layer(), 3);
    auto* minion = pet->get<Minion>();
    ASSERT_NE(minion, nullptr);
    EXPECT_FALSE(minion->enabled()) << "only pool pets run; binding them to a leader switches them on";
    EXPECT_EQ(minion->body, pet->findChild("body"));
    EXPECT_EQ(minion->backpack, pet->findChild("backpack"));
    EXPECT_EQ(minion->shieldEffect, pet->findChild("shieldEffect"));
    EXPECT_FALSE(minion->shieldEffect->activeSelf());
    EXPECT_GE(minion->body->get<MeshRenderer>()->materials.size(), 2u);
    EXPECT_GE(minion->backpack->get<MeshRenderer>()->materials.size(), 1u);
    EXPECT_FLOAT_EQ(pet->get<SphereCollider>()->radius, 0.28f);
    EXPECT_FLOAT_EQ(pet->get<Rigidbody>()->mass, 0.5f);
    const MeshData* body = MeshLibrary::get(minion->body->get<MeshRenderer>()->mesh());
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->bounds.max().y, 0.7f, 0.1f);
}

TEST_F(SkinsTest, MeshesAreMadeOncePerRun) {
    skins::createPetTemplate(world);
    const size_t before = MeshLibrary::count();
    World again{4};
    std::vector<ObjectRef> second = skins::createSkinTemplates(again);
    skins::createPetTemplate(again);
    EXPECT_EQ(MeshLibrary::count(), before);
    EXPECT_EQ(cubeOf(second[7]).mesh(), cubeOf(skinList[7]).mesh());
}

size_t triangles(MeshId mesh) { return MeshLibrary::get(mesh)->indices.size() / 3; }

// A renderer's cuts, finest first: its own mesh, then its simpler ones by falling triangle count.
std::vector<MeshId> cutsOf(const MeshRenderer& r) {
    std::vector<MeshId> cuts{r.mesh()};
    for (const MeshLod& lod : r.lods) cuts.push_back(lod.mesh);
    std::stable_sort(cuts.begin() + 1, cuts.end(),
                     [](MeshId a, MeshId b) { return triangles(a) > triangles(b); });
    return cuts;
}

// Which of its cuts (0 = the finest) the renderer draws at this size on screen.
int cutAt(const MeshRenderer& r, float screenSize) {
    const std::vector<MeshId> cuts = cutsOf(r);
    return int(std::find(cuts.begin(), cuts.end(), r.meshForScreenSize(screenSize)) - cuts.begin());
}

class SkinCutsTest : public SkinsTest {
protected:
    ObjectRef pet = skins::createPetTemplate(world);
    const MeshRenderer& body = *pet->findChild("body")->get<MeshRenderer>();
    const MeshRenderer& shield = *pet->findChild("shieldEffect")->get<MeshRenderer>();
};

// A simpler cut stands in for the model at a distance: the same parts in the same places, so the
// same materials dress it, for fewer triangles.
TEST_F(SkinCutsTest, SimplerCutsAreTheSameModelForFewerTriangles) {
    std::vector<const MeshRenderer*> models{&body, &shield};
    for (ObjectRef skin : skinList) models.push_back(&cubeOf(skin));
    for (const MeshRenderer* r : models) {
        const std::string name = r->gameObject().parent()->name();
        const std::vector<MeshId> cuts = cutsOf(*r);
        ASSERT_GE(cuts.size(), 2u) << name;
        const MeshData& full = *MeshLibrary::get(cuts[0]);
        for (size_t c = 1; c < cuts.size(); ++c) {
            const MeshData& cut = *MeshLibrary::get(cuts[c]);
            EXPECT_LT(triangles(cuts[c]), triangles(cuts[c - 1])) << name << " cut " << c;
            ASSERT_EQ(cut.subMeshes.size(), full.subMeshes.size()) << name << " cut " << c;
            for (const SubMesh& part : cut.subMeshes) EXPECT_GT(part.indexCount, 0u) << name << " cut " << c;
            EXPECT_LT(distance(cut.bounds.center, full.bounds.center), 0.03f) << name << " cut " << c;
            EXPECT_LT(distance(cut.bounds.extents, full.bounds.extents), 0.03f) << name << " cut " << c;
        }
    }
    EXPECT_LT(triangles(cutsOf(body).back()) * 4, triangles(body.mesh()))
        << "a far pet is a quarter of a near one";
}

// Sizes as shares of the view's height. At the match camera a pet's body measures 0.027 to 0.08,
// its shield 0.04 to 0.1 and a leader 0.05 to 0.1; a skin on the menu's stand half the view.
TEST_F(SkinCutsTest, EachModelTakesItsCutFromItsSizeOnScreen) {
    struct Case {
        float size;
        int body, shield, leader;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 0},    // a close-up: the skins menu's stand
        {0.1f, 0, 1, 0},    // nearer than the match camera
        {0.08f, 1, 1, 0},   // the match camera's bottom edge
        {0.045f, 1, 1, 1},  // around the hero
        {0.03f, 2, 1, 1},   // the top of the view
        {0.001f, 2, 1, 1},  // a speck
        {1e9f, 0, 0, 0},    // reaching past the eye
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutAt(body, c.size), c.body) << c.size;
        EXPECT_EQ(cutAt(shield, c.size), c.shield) << c.size;
        for (ObjectRef skin : skinList)
            EXPECT_EQ(cutAt(cubeOf(skin), c.size), c.leader) << c.size << skin->name();
    }
}

// Each model is one batch whatever its colours, with every part in its own material's colour;
// the see-through shield bubble is drawn after all the solid ones.
TEST_F(SkinCutsTest, ShippedModelsDrawWholeInOneBatchWithAColourPerPart) {
    const MeshRenderer& pack = *pet->findChild("backpack")->get<MeshRenderer>();
    std::vector<const MeshRenderer*> drawn{&shield, &body, &pack};
    const std::vector<size_t> skins{0, 7, 20};
    for (size_t i : skins) {
        drawn.push_back(&cubeOf(skinList[i]));
        ObjectRef eyes = cubeOf(skinList[i]).gameObject().findChild("Eyes");
        ASSERT_TRUE(eyes);
        for (ObjectRef eye : eyes->children()) drawn.push_back(eye->get<MeshRenderer>());
    }
    std::vector<MeshDrawItem> items;
    for (const MeshRenderer* r : drawn) {
        ASSERT_NE(r, nullptr);
        const float x = float(items.size());  // names the item in its instance
        items.push_back({r->mesh(), uint32_t(MeshLibrary::get(r->mesh())->subMeshes.size()),
                         r->materials.data(), uint32_t(r->materials.size()),
                         modelMatrix({x, 0, 0}, Quat::identity(), Vec3::one())});
    }
    const BatchSet set = buildInstanceBatches(items);
    // The three leaders, one batch for all their eyes, the pet's body, its backpack, its shield.
    ASSERT_EQ(set.batches.size(), 7u);
    EXPECT_TRUE(set.batches.back().transparent);
    EXPECT_EQ(set.batches.back().mesh, shield.mesh());
    for (const InstanceBatch& b : set.batches) {
        EXPECT_EQ(b.subMesh, kWholeMesh);
        for (uint32_t k = 0; k < b.instanceCount; ++k) {
            const InstanceData& inst = set.instances[b.firstInstance + k];
            const MeshRenderer& r = *drawn[size_t(inst.model[12])];
            EXPECT_EQ(r.mesh(), b.mesh);
            for (uint32_t slot = 0; slot < MeshLibrary::get(r.mesh())->subMeshes.size(); ++slot) {
                const Color want = r.materials[std::min<size_t>(slot, r.materials.size() - 1)].color;
                const Color got = instanceColor(inst, slot);
                EXPECT_LT(colourDistance(got, want), 0.01f) << r.gameObject().name() << " part " << slot;
                EXPECT_NEAR(got.a, want.a, 0.01f) << r.gameObject().name() << " part " << slot;
            }
        }
    }
}

}  // namespace
}  // namespace hr::test
