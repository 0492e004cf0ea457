#include <cmath>
#include <vector>

#include "match/GenerateEvnironment.h"
#include "match/SceneryFixture.h"

namespace hr::test {
namespace {

class GenerateEvnironmentTest : public SceneryFixture {
protected:
    static constexpr float kTick = 0.7f;
    static constexpr Vec3 kAt{10, -2, 4};

    std::vector<ObjectRef> pieces;
    ObjectRef generatorObject;

    void SetUp() override {
        SceneryFixture::SetUp();
        pieces = {pieceTemplate("Common", 30), pieceTemplate("RareA"), pieceTemplate("RareB")};
    }

    // A generator as the scene builds it: a kinematic body whose trigger box reaches from under
    // the ground to above the pieces it drops.
    GenerateEvnironment& addGenerator(bool miniEnv = false, float tick = 0) {
        GenerateEvnironment* gen = nullptr;
        world.buildBatch([&] {
            GameObject& g = world.create("generator");
            g.setPosition(kAt);
            g.add<Rigidbody>().isKinematic = true;
            auto& area = g.add<BoxCollider>();
            area.isTrigger = true;
            area.size = {3, 3, 3};
            area.center = {0, 3, 0};
            gen = &g.add<GenerateEvnironment>();
            gen->Objects = pieces;
            gen->miniEnv = miniEnv;
            gen->timerGenerate = tick;
            generatorObject = g.ref();
        });
        return *gen;
    }

    int piecesOnField() const {
        return countNamed("Common(Clone)") + countNamed("RareA(Clone)") + countNamed("RareB(Clone)");
    }
    std::vector<ObjectRef> spawned() const {
        std::vector<ObjectRef> out;
        world.forEachObject([&](GameObject& o) {
            if (o.name().ends_with("(Clone)")) out.push_back(o.ref());
        });
        return out;
    }
    // Frames until the generator's clock has passed `ticks` ticks after the first one.
    static uint64_t framesForTicks(int ticks) {
        return static_cast<uint64_t>(std::ceil(kTick * ticks / kDt)) + 2;
    }
};

TEST_F(GenerateEvnironmentTest, AZeroTickMeansSevenTenthsAndTheFirstTickComesInTheFirstFrame) {
    GenerateEvnironment& gen = addGenerator();
    EXPECT_FLOAT_EQ(gen.timerGenerate, kTick);
    EXPECT_FALSE(gen.doit);
    driver.runFrame();
    EXPECT_TRUE(gen.doit) << "the first tick only arms the generator";
    EXPECT_LT(gen.timer, kDt);
    EXPECT_EQ(piecesOnField(), 0);
}

TEST_F(GenerateEvnironmentTest, AnEmptyAreaGetsItsFirstPieceAtTheSecondTickAndNoMoreWhileItStays) {
    addGenerator();
    driver.runFrame();
    // The second tick comes once more than 0.7 s have been added after the first.
    driver.runFrames(static_cast<uint64_t>(kTick / kDt) - 1);
    EXPECT_EQ(piecesOnField(), 0);
    driver.runFrames(3);
    ASSERT_EQ(piecesOnField(), 1);

    driver.runFrames(framesForTicks(12));
    EXPECT_EQ(piecesOnField(), 1) << "the piece in the area keeps the generator from dropping another";
}

TEST_F(GenerateEvnironmentTest, APieceStandsOnTheGeneratorRaisedByTwoWithItsTemplatesTurn) {
    addGenerator();
    driver.runFrames(framesForTicks(1));
    std::vector<ObjectRef> made = spawned();
    ASSERT_EQ(made.size(), 1u);
    GameObject& piece = *made[0];
    EXPECT_NEAR(distance(piece.position(), kAt + Vec3{0, 2, 0}), 0.0f, 1e-4f);
    const ObjectRef original = piece.name() == "Common(Clone)"  ? pieces[0]
                               : piece.name() == "RareA(Clone)" ? pieces[1]
                                                                : pieces[2];
    EXPECT_LT(angleBetween(piece.rotation(), original->rotation()), 0.01f);
}

TEST_F(GenerateEvnironmentTest, AnAreaKeptBusyNeverGetsAPieceAndARemovedPieceIsReplaced) {
    // A pet standing in the area: any collider keeps it busy.
    GameObject& pet = world.create("pet");
    pet.setPosition(kAt + Vec3{0, 2, 0});
    pet.add<Rigidbody>();
    pet.add<SphereCollider>().radius = 0.3f;
    addGenerator();
    driver.runFrames(framesForTicks(6));
    EXPECT_EQ(piecesOnField(), 0);

    pet.setPosition({100, 0, 100});
    driver.runFrames(framesForTicks(2));
    std::vector<ObjectRef> made = spawned();
    ASSERT_EQ(made.size(), 1u) << "the area emptied: the next full tick drops a piece";

    world.destroy(made[0]);
    driver.runFrames(framesForTicks(2));
    EXPECT_EQ(piecesOnField(), 1) << "culling the piece empties the area again";
}

// Element 0 is the common piece: half of all drops, or one in five with miniEnv; the rest share
// the other elements evenly.
TEST_F(GenerateEvnironmentTest, TheCommonPieceComesHalfTheTimeOrOneInFiveWithMiniEnv) {
    struct Case {
        bool miniEnv;
        double commonShare;
    };
    for (Case c : {Case{false, 0.5}, Case{true, 0.2}}) {
        GenerateEvnironment& gen = addGenerator(c.miniEnv);
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) gen.Generate();
        std::vector<ObjectRef> made = spawned();
        int common = 0, rareA = 0;
        for (ObjectRef o : made) {
            common += o->name() == "Common(Clone)" ? 1 : 0;
            rareA += o->name() == "RareA(Clone)" ? 1 : 0;
            // Out of the way of the next case's count; no frame runs in between.
            o->setName("counted");
        }
        EXPECT_EQ(made.size(), size_t(draws));
        EXPECT_NEAR(double(common) / draws, c.commonShare, 0.03) << "miniEnv " << c.miniEnv;
        EXPECT_NEAR(double(rareA) / draws, (1 - c.commonShare) / 2, 0.03) << "miniEnv " << c.miniEnv;
    }
}

}  // namespace
}  // namespace hr::test
