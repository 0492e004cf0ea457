#pragma once
// The field's food, boosts and hazards, built from primitives in code: 24 garden beds of warm soil
// with rows of sprouts (each growing carrots, cabbages or pumpkins when it comes into view), the
// boost spawn points and the three boost pick-ups, and the farmers about the field.
//
// Beds stand at the bed places "gradkaEmpty (0)" .. "(23)", looked up by name, so build the
// places first. A place that is missing gets a bed on a grid over the field area instead.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;

// A rectangle of the ground plane: centre and half extents along x and z, in world units.
struct FieldArea {
    Vec3 center;
    Vec2 halfSize{40, 40};
};

struct FieldContentSettings {
    // Where spawn points, farmers and stand-in beds go. Unset: the bed places' bounds widened by
    // `margin` on every side (or a 80 x 80 square about the origin when there are no places).
    std::optional<FieldArea> area;
    float margin = 6.0f;        // world units
    int boostSpawnPoints = 34;  // the match controller draws among exactly 34
    int farmers = 6;
};

struct FieldContent {
    std::vector<ObjectRef> crops;  // crop templates: carrots, cabbages, pumpkins
    std::vector<ObjectRef>
        boosts;  // boost templates "speedUp", "shield", "crowd": the controller's BootsPrefabs
    std::vector<ObjectRef> beds;         // in bed place order
    std::vector<ObjectRef> spawnPoints;  // tagged "ItemRespawn"
    std::vector<ObjectRef> farmers;
    FieldArea area;  // the area that was used
};

// Builds everything above into the world (call inside a scene build).
FieldContent addFieldContent(World& world, const FieldContentSettings& settings = {});

namespace field {

// The pieces on their own, for scenes and tests that want only some of them.
std::vector<ObjectRef> createCropTemplates(World& world);
std::vector<ObjectRef> createBoostTemplates(World& world);
// A bed (Gradka with a soil mesh and its crop holder as last child) growing one of `crops`.
ObjectRef createBed(World& world, const std::string& name, const Vec3& position, const Quat& rotation,
                    const std::vector<ObjectRef>& crops, ObjectRef parent = {});
ObjectRef createFarmer(World& world, const Vec3& position, const Quat& rotation, float speedRotate = 0,
                       bool notTurnAtk = false, ObjectRef parent = {});

}  // namespace field
}  // namespace hr
