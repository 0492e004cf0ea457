/*
 * Builds the match's overlay and its pop-up screens and checks that they can be read and pressed
 * on a phone. The fixture supplies the world, the hero and the match controller, whose fields hold
 * the screen templates. Each template is copied under the GUI or the camera and given time to pop
 * in; then its parts are looked up by name, its rectangles are projected to the screen and its
 * buttons are tested with a pointer ray. The copy is destroyed before the next one appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match/EndLevel.h"
#include "match/ExtraTime.h"
#include "match/MatchFixture.h"
#include "match/YourPlace.h"
#include "match/guiRankSystem.h"
#include "platform/render/Utf8.h"
#include "presentation/Buttons.h"
#include "presentation/SceneOps.h"
#include "scenes/MatchScreens.h"

namespace hr::test {
namespace {

// Visits a parent before its children, to any depth, and skips references whose object is gone.
void forEachInTree(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (const ObjectRef& c : root.children())
        if (GameObject* child = c.get()) forEachInTree(*child, visit);
}

class MatchScreens : public MatchFixture {
protected:
    // A copy of each screen, hung where the match controller hangs it, after its pop-in.
    struct Shown {
        std::string name;
        std::vector<std::string> buttons;
    };
    // The 40 frames let the pop-in finish; measured earlier, the screen would still be growing and
    // its corners would lie too far in. The caller has to destroy the copy.
    ObjectRef show(ObjectRef screenTemplate, std::string_view name, bool underGui) {
        ObjectRef parent = underGui ? world.find(names::kGui) : camera;
        ObjectRef copy = presentation::spawnScreen(world, screenTemplate, parent, name);
        frames(40);
        return copy;
    }
    Camera& cam() { return *world.render().mainCamera(); }
    Vec2 screenSize() { return world.input().screenSize(); }
    // A point behind the camera can still project to coordinates within the screen, so its depth
    // must be positive as well. The margin is in pixels and applies to all four sides.
    bool onScreen(const Vec3& p, float marginPx) {
        Vec3 s = cam().worldToScreenPoint(p);
        return s.z > 0 && s.x >= marginPx && s.x <= screenSize().x - marginPx && s.y >= marginPx &&
               s.y <= screenSize().y - marginPx;
    }
    // Every sprite and text of the tree lies inside the phone screen: the four corners of its
    // rectangle in its own plane. A text's width is estimated from its longest line.
    void expectInsideScreen(GameObject& root) {
        // Objects without a sprite, image or text have no size of their own and are passed over;
        // their children still get their own visit.
        forEachInTree(root, [&](GameObject& o) {
            if (o.name().find("Shade") != std::string::npos)
                return;  // full-screen dimmers overhang on purpose
            Vec2 half;
            if (auto* sprite = o.get<SpriteRenderer>())
                half = sprite->size * 0.5f;
            else if (auto* image = o.get<Image>())
                half = image->size * 0.5f;
            else if (auto* label = o.get<TextMesh>())
                half = textHalfSize(*label);
            else
                return;
            for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y},
                                Vec2{half.x, half.y}}) {
                // The corners are laid out around the centre and then shifted for anchored text.
                // With a half width of 3 they run from -3 to 3; a left anchor moves them to 0 and
                // 6, a right anchor to -6 and 0.
                Vec3 local{corner.x, corner.y, 0};
                if (auto* label = o.get<TextMesh>(); label && label->anchor == TextAnchor::Left)
                    local.x += half.x;
                if (auto* label = o.get<TextMesh>(); label && label->anchor == TextAnchor::Right)
                    local.x -= half.x;
                // Going through the object's own transform brings in the scale and rotation of
                // every parent up to the camera.
                EXPECT_TRUE(onScreen(o.transformPoint(local), 0)) << root.name() << "/" << o.name();
            }
        });
    }
    // Counts decoded characters, not bytes, so accented letters don't widen the estimate. For
    // "ab\ncde" at size 1 the longest line is 3 and there are 2 lines, giving half sizes of 0.9
    // and 1.
    static Vec2 textHalfSize(const TextMesh& t) {
        size_t longest = 0, lines = 1, current = 0;
        for (char32_t c : utf8::decode(t.text)) {
            if (c == U'\n') {
                ++lines;
                current = 0;
                continue;
            }
            longest = std::max(longest, ++current);
        }
        constexpr float kAdvance = 0.6f;  // a bold face's average advance, in line heights
        return {0.5f * kAdvance * t.characterSize * static_cast<float>(longest),
                0.5f * t.characterSize * static_cast<float>(lines)};
    }
};

TEST_F(MatchScreens, HudHoldsTheNamedObjectsOnTheUiLayer) {
    build();
    for (std::string_view name : {match::kTimerLabel, match::kTutorial, std::string_view(names::kGui),
                                  match::kExtraTimeBackdrop, match::kHeroRow})
        EXPECT_TRUE(exists(name)) << name;
    frame();
    EXPECT_EQ(textOf(match::kTimerLabel), "0:19");
    auto* rank = world.find("RankBoard")->get<guiRankSystem>();
    ASSERT_NE(rank, nullptr);
    // The board has a row for each of ten leaders, even though this fixture fills only the first.
    ASSERT_EQ(rank->unitsGUI.size(), 10u);
    EXPECT_EQ(rank->units[0], hero);
    for (const ObjectRef& row : rank->unitsGUI)
        for (std::string_view child : {match::kRowBackground, match::kRowName, match::kRowCount})
            EXPECT_TRUE(row->findChild(child)) << row->name() << "/" << child;
    EXPECT_TRUE(rank->crown);
    EXPECT_EQ(world.find(match::kTimerLabel)->layer(), layers::kUi);
    // The field camera leaves the screens to the overlay camera drawn after it.
    EXPECT_EQ(cam().cullingMask & (1u << layers::kUi), 0u);
    std::vector<Camera*> cameras = world.render().activeCameras();
    ASSERT_EQ(cameras.size(), 2u);
    // The last camera in the list draws on top. It sees the UI layer alone and clears only depth,
    // so the field picture stays visible behind the screens.
    EXPECT_EQ(cameras.back()->cullingMask, 1u << layers::kUi);
    EXPECT_TRUE(cameras.back()->clearDepthOnly);
}

TEST_F(MatchScreens, HudReadsInsideAPhoneScreen) {
    build();
    frames(70);  // the board's first refresh
    expectInsideScreen(*world.find("HUD"));
    // Rows are placed by rank, and the top one sits at height 0.
    EXPECT_EQ(world.find(match::kHeroRow)->localPosition().y, 0.0f);  // the only leader is first
}

TEST_F(MatchScreens, EveryScreenCarriesItsNamedPartsAndEveryButtonAnswersTheRay) {
    build();
    MainSystem& ms = system();
    // One row of the table below: the template, the name and parent its copy gets, and the parts
    // and buttons that must be found by name while it is shown.
    struct Screen {
        ObjectRef templ;
        const char* name;
        bool underGui;
        std::vector<std::string_view> parts;
        std::vector<std::string_view> buttons;
    };
    const std::vector<Screen> screens{
        {ms.halfTimeGo, "halfTimerGobj", false, {match::kHalfTimeCountdown}, {}},
        {ms.tapToContinue, "tapToContinue", false, {}, {}},
        {ms.rewardCrowdGame, "rewardCrowdGame", false, {}, {match::kCrowdButton, match::kNoCrowdButton}},
        {ms.ExtraTime,
         "ExtraTime",
         true,
         {match::kOfferCircle},
         {match::kGetItButton, match::kNoThanksButton}},
        {ms.EndLevel,
         "EndLevel",
         true,
         {match::kYourCoins, "t_place"},
         {match::kDoubleGoldButton, match::kMenuButton}},
    };
    for (const Screen& s : screens) {
        ObjectRef shown = show(s.templ, s.name, s.underGui);
        ASSERT_TRUE(shown) << s.name;
        EXPECT_TRUE(exists(s.name));
        for (std::string_view part : s.parts) EXPECT_TRUE(exists(part)) << s.name << "/" << part;
        for (std::string_view b : s.buttons) {
            ASSERT_TRUE(exists(b)) << b;
            // The 20 pixel margin keeps the middle of a button clear of the screen edge, where a
            // thumb can hardly reach it.
            EXPECT_TRUE(onScreen(world.find(b)->position(), 20)) << b;
            // The ray is asked at once, with no frame in between, so the press can't set off the
            // button's action. Getting this very button back also shows that nothing else covers
            // its middle.
            world.input().setPointer(true, screenPointOf(b));
            EXPECT_EQ(presentation::buttonUnderPointer(world), world.find(b)) << b;
        }
        expectInsideScreen(*shown);
        // Removed, with a frame to take effect, so the next screen's names and rays can't find
        // parts of this one.
        world.destroy(shown);
        frame();
    }
    EXPECT_TRUE(ms.ExtraTime->get<ExtraTime>());
    EXPECT_TRUE(ms.EndLevel->get<EndLevel>());
    EXPECT_TRUE(ms.EndLevel->get<AudioSource>());
}

}  // namespace
}  // namespace hr::test
