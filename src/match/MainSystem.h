#pragma once
// The match controller on "_MainSystem": the match clock and its stages (first half, half time
// with the offer of extra pets, second half, extra time bought with a rewarded video, finished),
// the boost drops on the field, the match scene's buttons, the tutorial's dismissal, the gold
// reward and the start and end reports to analytics. It also holds the lists that leaders and
// pets read: the boost icons and the pet effects.
//
// The ads controller answers by moving this object: to height 5 for the double gold, to height 1
// for extra time granted; the controller watches its own height for that.
#include <cstdint>
#include <string>
#include <vector>

#include "arena/MatchLists.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "services/AdsLink.h"

namespace hr {

class MainSystem : public Behaviour<MainSystem>, public MatchLists, public CrowdRewardReceiver {
public:
    const std::vector<SpriteId>& boostIcons() const override { return Boots; }
    const std::vector<ObjectRef>& petEffects() const override { return Effects; }

    // Stages of the match (stepGame).
    static constexpr int kFirstHalf = 0;
    static constexpr int kSecondHalf = 1;
    static constexpr int kExtraTime = 2;
    static constexpr int kFinished = 3;
    // `timer` from the start of the second half until the extra-time offer appears: the offer
    // has not been made yet. Compared for exact equality.
    static constexpr float kOfferPending = 5.113f;
    static constexpr float kOfferClosed = 9999.0f;   // `timer` once a video was asked for or the match ended
    static constexpr float kOfferWithdrawn = -1.0f;  // `timer` when no video could be offered
    static constexpr float kOfferSeconds = 5.0f;     // real seconds the extra-time offer stays open
    static constexpr float kAnnounceSeconds = 5.0f;  // the half-time announcement comes this early
    static constexpr int kCrowdBonusPets = 20;
    static constexpr float kRewardShare = 0.25f;  // gold paid per point of scoreAll
    static constexpr float kDoubleGoldHeight = 5.0f;
    static constexpr float kExtraTimeHeight = 1.0f;
    static constexpr float kHideDistance = 9999.0f;
    static constexpr float kHideTimerDistance = 999.0f;
    static constexpr float kTutorialFade = 1.5f;  // seconds the tutorial stays after the first tap
    // Shield time the hero starts with on the first tap: as long as a shield boost, so its bubble
    // shows the whole time (it shows while more than 9 s are left, and stays until the end).
    static constexpr float kStartShieldSeconds = 10.0f;
    static constexpr int kBoostPoints = 34;        // spawn points the boost index is drawn over
    static constexpr float kBoostScatter = 2.21f;  // largest x and z offset from the spawn point
    static constexpr int kBoostDelayMin = 3;       // whole seconds between boost drops
    static constexpr int kBoostDelayMax = 5;

    ObjectRef halfTimeGo;                 // half-time announcement, shown 5 s before half time
    ObjectRef tapToContinue;              // half-time pause screen waiting for a tap
    ObjectRef rewardCrowdGame;            // half-time offer of extra pets for a rewarded video
    ObjectRef EndLevel;                   // end-of-match screen
    ObjectRef ExtraTime;                  // extra-time offer screen
    std::vector<SpriteId> Boots;          // boost icons; 0 is the speed boost
    std::vector<ObjectRef> BootsPrefabs;  // boost pick-up templates dropped on the field
    std::vector<ObjectRef> Effects;       // 0: pet death effect, 1: pet return effect
    float boostTimer = 0;                 // s to the next boost drop
    float gameTimer = 120;                // s left in the current period; at scene start the whole match
    float halfTime = 0;                   // half the match, also the length of extra time
    float timerMetrica = 0;               // s of play for the end report
    int32_t receiveGold = 0;              // gold paid for this match
    float timer = 0;                      // extra-time offer countdown (real s), or one of the marker values
    ObjectRef Hero;
    ObjectRef t_timer;
    int32_t stepGame = kFirstHalf;
    int32_t ht = 0;         // 0 nothing shown, 1 announcement shown, 2 pause screen shown
    int32_t ht2 = 0;        // half-time offer: 0 not shown, 1 open, 2 resolved
    int32_t tutorBool = 0;  // 1 once the tutorial was dismissed
    int32_t firstGame = 0;  // the stored "firstGame" as read at scene start
    int32_t continues = 0;  // 1 once extra time was granted in this match

    static void messages(MessageTable<MainSystem>& t) { t.on("GameFinished", &MainSystem::GameFinished); }

    void Awake() override;
    void Update() override;

    // Ends the match: end report, end screen, gold, best crowd. Also the "GameFinished" message.
    void GameFinished();
    // The half-time crowd bonus after its video: 20 more pets, then the second half.
    void GetRewardCrowd() override;
    // Pays the match's gold a second time and returns to the menu.
    void Reward2x();
    // Shows the remaining time on "t_timer" as M:SS.
    void TimeConvert();
    // The clock text for a remaining time: "1:05", "0:09"; "0:00" once it ran out.
    static std::string clockText(float seconds);

private:
    void handleTap();
    void pressButton(GameObject& button);
    void dismissTutorial();
    void dropBoost();
    void halfTimeAnnouncement();
    void halfTimePause();
    void startSecondHalf();
    void endOfPeriod();
    void offerExtraTime();
    void grantExtraTime();
    void setTimeScale(float scale);
    void reportStart();
    void reportFinish();
};

}  // namespace hr
