/*
 * Follows a pet-count label from copy to removal, counting its life in fixed frames. A popup is a
 * copy of the scene's original that gets the start message; the original gets none and must
 * neither move, fade nor leave.
 */
#include "match/SceneryFixture.h"
#include "match/textCountPet.h"
#include "platform/render/Text.h"

namespace hr::test {
namespace {

class textCountPetTest : public SceneryFixture {
protected:
    static constexpr Color kStartColor{1, 1, 0.3f, 1};
    ObjectRef original;

    void SetUp() override {
        SceneryFixture::SetUp();
        GameObject& o = world.create(std::string(names::kTextCountPet));
        o.setPosition({0, -100, 0});
        auto& label = o.add<TextMesh>();
        label.color = kStartColor;
        o.add<textCountPet>().riseSpeed = 1.5f;
        original = o.ref();
    }
    ObjectRef popupAt(const Vec3& at, const std::string& text) {
        ObjectRef copy = world.instantiate(original, at, original->rotation());
        // The message, not the copying, sets the text and starts the rise and fade.
        copy->sendMessage(messages::kStartText, text);
        return copy;
    }
    static TextMesh& label(ObjectRef o) { return *o->get<TextMesh>(); }
};

TEST_F(textCountPetTest, ShowsItsTextAtFullColourThenFadesOrangeOverItsLastSecondAndGoesAtOnePointThree) {
    ObjectRef popup = popupAt({2, 1.5f, 2}, "+1");
    EXPECT_EQ(label(popup).text, "+1");
    driver.runFrames(17);  // 0.283 s
    EXPECT_EQ(label(popup).color, kStartColor);
    driver.runFrames(2);  // 0.317 s: less than 1 s left
    Color c = label(popup).color;
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.7f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    // Alpha equals the seconds left: 1.3 - 19/60 = 0.983. Two frames earlier 1.017 were left, so
    // the label still had its own colour.
    EXPECT_NEAR(c.a, 1.3f - 19 * kDt, 1e-4f);
    driver.runFrames(58);  // 1.283 s
    ASSERT_TRUE(popup.alive());
    EXPECT_NEAR(label(popup).color.a, 1.3f - 77 * kDt, 1e-4f);
    // 79 frames are 1.317 s, just past the end of its life.
    driver.runFrames(2);
    EXPECT_FALSE(popup.alive());
}

TEST_F(textCountPetTest, AStartedPopupRisesWhileTheOriginalStaysPut) {
    ObjectRef popup = popupAt({2, 1.5f, 2}, "+10");
    driver.runFrames(60);
    // One second at a riseSpeed of 1.5, on top of the starting height of 1.5.
    EXPECT_NEAR(popup->position().y, 1.5f + 1.5f, 1e-3f);
    EXPECT_EQ(popup->position().x, 2.0f);
    EXPECT_EQ(original->position(), (Vec3{0, -100, 0}));
    EXPECT_EQ(label(original).color, kStartColor);
    driver.runSeconds(3);
    EXPECT_TRUE(original.alive()) << "the scene's original never started and never leaves";
}

}  // namespace
}  // namespace hr::test
