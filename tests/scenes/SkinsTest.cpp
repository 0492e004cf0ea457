#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "arena/Minion.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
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

}  // namespace
}  // namespace hr::test
