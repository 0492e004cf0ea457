#pragma once
// The leader skins and the pet template, built from primitives in code.
//
// A skin template is a model whose direct child "Cube" carries a MeshRenderer with three
// sub-meshes and three materials: 0 body colour, 1 backpack colour, 2 accent (ears, horns, hats,
// spots). A pet is dressed from its leader's skin: its `body` takes Cube materials 0 and 2, its
// `backpack` takes material 1. Leaders stand about 1.2 units tall, pets about 0.7.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;

namespace skins {

enum class Animal {
    Pig,
    Cow,
    Sheep,
    Chick,
    Bunny,
    Cat,
    Dog,
    Fox,
    Bear,
    Duck,
    Goat,
    Pony,
    Frog,
    Mouse,
    Penguin,
    Owl,
    Panda,
    Dino,
    Unicorn,
    Deer,
    Lion
};
enum class Hat { None, StrawHat, Crown, Cap, PartyHat, TopHat, Viking, Flower, Bow, Halo, Headphones };
enum class Pattern { Plain, Spots, Stripes, Belly };

struct SkinDef {
    std::string name;
    Animal animal;
    Color body;
    Color backpack;
    Color accent;
    Hat hat = Hat::None;
    Pattern pattern = Pattern::Plain;
};

// Every skin, in the order of the skin list: a skin's index here is its number in the profile.
const std::vector<SkinDef>& catalogue();

// Makes one template per skin in `world`, in catalogue order (the list for SkinCollector::skins).
std::vector<ObjectRef> createSkinTemplates(World& world);

// Settings of the pet template that the scene chooses.
struct PetSettings {
    float colliderRadius = 0.3f;  // world units
    float centreHeight = 0.3f;    // world units: height of the collider's centre above the pet's feet
    float mass = 1.0f;            // the crowd sets its own pets' mass when it builds its template
    int layer = 0;
};

// The pet template: root with Minion, Rigidbody and SphereCollider; children "body" (two
// materials: body colour, accent), "backpack" and "shieldEffect" (inactive), each model animated.
ObjectRef createPetTemplate(World& world, const PetSettings& settings = {});

}  // namespace skins
}  // namespace hr
