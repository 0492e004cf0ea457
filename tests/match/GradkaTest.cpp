/*
 * Drives beds through growing, keeping and dropping a crop by moving the camera alone. The scene
 * is built with the view turned far away, so a bed stays bare until a test looks at the ground
 * around it and runs a frame. Results are read from the bed's flags and from the children of its
 * crop holder, where a grown crop is the first child and no child means a bare bed.
 */
#include <cmath>
#include <set>
#include <string>

#include "match/FieldFixture.h"
#include "match/Gradka.h"

namespace hr::test {
namespace {

class GradkaTest : public FieldFixture {
protected:
    std::vector<ObjectRef> crops;

    // Three crop templates, each a root with two items; the second stands turned by 30 degrees.
    void makeCrops() {
        for (const char* name : {"cropA", "cropB", "cropC"}) {
            GameObject& root = world.createTemplate(name);
            // With two items per crop, a half-eaten crop that survived can be told from a freshly
            // grown one.
            for (int i = 0; i < 2; ++i)
                world.create("item", root.ref()).setLocalPosition({float(i), 0.2f, 0});
            crops.push_back(root.ref());
        }
        // 30 degrees is no multiple of 90, so a crop that lost its template's own rotation fails
        // the quarter-turn check.
        crops[1]->setLocalRotation(Quat::euler(0, 30, 0));
    }

    // A bed with a visible soil mesh, a decoration child and, last, its crop holder (which has a
    // mesh of its own that the bed must hide).
    Gradka& addBed(const Vec3& at, const std::string& name = "bed") {
        GameObject& bed = world.create(name);
        bed.setPosition(at);
        bed.add<MeshRenderer>().setMesh(MeshLibrary::cube());
        world.create("frame", bed.ref());
        world.create("holder", bed.ref()).add<MeshRenderer>().setMesh(MeshLibrary::plane());
        // The component goes on after both children, because the bed takes whichever child is last
        // as its holder.
        auto& g = bed.add<Gradka>();
        g.food = crops;
        return g;
    }

    Gradka& oneBed(const Vec3& at) {
        Gradka* g = nullptr;
        buildField([&] {
            // The templates come first, since addBed gives the bed the list as it stands at that
            // moment.
            makeCrops();
            g = &addBed(at);
        });
        return *g;
    }

    static ObjectRef cropOf(const Gradka& g) {
        const auto& kids = g.grad->children();
        return kids.empty() ? ObjectRef{} : kids.front();
    }
};

TEST_F(GradkaTest, TakesItsLastChildAsTheHiddenCropHolder) {
    Gradka& bed = oneBed({});
    ASSERT_TRUE(bed.grad.alive());
    EXPECT_EQ(bed.grad->name(), "holder");
    EXPECT_FALSE(bed.grad->get<MeshRenderer>()->enabled());
    EXPECT_TRUE(bed.gameObject().get<MeshRenderer>()->enabled());
    EXPECT_TRUE(bed.cleared);
}

TEST_F(GradkaTest, BedInViewAtTheStartGrowsACropInTheFirstFrame) {
    buildField([&] {
        makeCrops();
        addBed({3, 0, 4});
        // buildField turns the camera away before it calls this function, so looking back here is
        // what puts the bed in view for the first frame.
        lookAt({});
    });
    driver.runFrame();
    Gradka& bed = *world.find("bed")->get<Gradka>();
    EXPECT_FALSE(bed.cleared);
    ASSERT_EQ(bed.grad->children().size(), 1u);
    EXPECT_EQ(cropOf(bed)->children().size(), 2u);
}

TEST_F(GradkaTest, KeepsItsCropWithinTenSecondsOutOfViewAndRegrowsAfterLonger) {
    Gradka& bed = oneBed({});
    driver.runSeconds(1);
    EXPECT_EQ(bed.grad->children().size(), 0u) << "nothing grows before the bed is seen";

    lookAt({});
    driver.runFrame();
    ObjectRef first = cropOf(bed);
    ASSERT_TRUE(first.alive());
    // Half the crop is eaten; the rest must survive a short absence.
    world.destroy(first->children().front());

    lookAway();
    driver.runSeconds(9.9);
    EXPECT_TRUE(bed.startTimer);
    lookAt({});
    driver.runFrame();
    EXPECT_FALSE(bed.startTimer);
    EXPECT_EQ(bed.timer, 0.0f);
    EXPECT_EQ(cropOf(bed), first);
    EXPECT_EQ(first->children().size(), 1u);

    // The clock starts afresh on each absence: two 6 s absences do not add up.
    lookAway();
    driver.runSeconds(6);
    lookAt({});
    driver.runFrame();
    lookAway();
    // Two absences of 6 s would make 12 s and clear the bed if the clock kept its count. Only the
    // 4.2 s that follow bring this single absence to 10.2 s.
    driver.runSeconds(6);
    EXPECT_TRUE(first.alive());
    EXPECT_FALSE(bed.cleared);

    driver.runSeconds(4.2);  // more than 10 s out of view without a break
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(bed.cleared);
    EXPECT_FALSE(bed.startTimer);
    EXPECT_TRUE(bed.grad->children().empty());

    driver.runSeconds(20);
    EXPECT_TRUE(bed.grad->children().empty()) << "a cleared bed regrows only when seen";
    lookAt({});
    driver.runFrame();
    ObjectRef second = cropOf(bed);
    ASSERT_TRUE(second.alive());
    EXPECT_FALSE(second == first);
    EXPECT_EQ(second->children().size(), 2u);
}

TEST_F(GradkaTest, ACropIsARandomTemplateOnTheBedTurnedByAQuarterTurnUnderTheHolder) {
    constexpr int kBeds = 40;
    buildField([&] {
        makeCrops();
        // Eight columns and five rows, 3 units apart, span x from -10 to 11 and z from -6 to 6,
        // all inside the view.
        for (int i = 0; i < kBeds; ++i)
            addBed({float(i % 8) * 3 - 10, 0, float(i / 8) * 3 - 6}, "bed" + std::to_string(i));
        lookAt({});
    });
    driver.runFrame();

    std::set<std::string> kinds;
    std::set<int> turns;
    for (int i = 0; i < kBeds; ++i) {
        SCOPED_TRACE(i);
        Gradka& bed = *world.find("bed" + std::to_string(i))->get<Gradka>();
        ObjectRef crop = cropOf(bed);
        ASSERT_TRUE(crop.alive());
        EXPECT_EQ(crop->parent(), bed.grad);
        EXPECT_NEAR(distance(crop->position(), bed.gameObject().position()), 0, 1e-4);
        const std::string name = crop->name();
        kinds.insert(name);
        const float templateYaw = name == "cropB(Clone)" ? 30.0f : 0.0f;
        // Adding 360 keeps the value positive for fmod: a cropB at yaw 120 gives 450, which
        // becomes 90, one quarter.
        float turn = std::fmod(crop->eulerAngles().y - templateYaw + 360.0f, 360.0f);
        float quarters = turn / 90.0f;
        EXPECT_NEAR(quarters, std::round(quarters), 1e-3) << turn;
        // A turn a hair below 360 rounds to 4 quarters, which the remainder folds back to 0.
        turns.insert(int(std::lround(quarters)) % 4);
        EXPECT_NEAR(crop->eulerAngles().x, 0, 1e-3);
        EXPECT_NEAR(std::fmod(crop->eulerAngles().z + 180.0f, 360.0f) - 180.0f, 0, 1e-3);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"cropA(Clone)", "cropB(Clone)", "cropC(Clone)"}));
    EXPECT_EQ(turns, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace hr::test
