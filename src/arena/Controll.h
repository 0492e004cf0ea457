#pragma once
// A crowd leader: the player's ("Hero", bot false) or a rival's (bot true). Holds the whole state
// of one crowd (size, points, boost timers, pet pool), runs it forward along its facing, steers it
// (joystick for the hero, targets for bots), grows and shrinks the crowd and settles clashes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

struct Collision;

class Controll final : public Behaviour<Controll> {
public:
    ObjectRef minionPrabaf;  // scene: pet template this crowd's own pet template is made from
    int maxMinions = 0;      // scene: the crowd owns maxMinions - 1 pet objects
    std::string names;       // nickname over the leader and on the ranking board
    bool bot = false;        // scene
    int score = 0;           // points toward the next pet, 0..100 after every SetScore
    int scoreAll = 0;        // every point of this match
    ObjectRef JoystickBase;  // scene
    ObjectRef Stick;         // scene
    float speed = 0;         // world units per second (scene value + upgrade bonus)
    float speedBonus = 1;    // 1, or 1.5 while a speed boost runs
    float iSpeed = 0;        // speed-boost time left, s
    float iShield = 0;       // shield time left, s; -999 once an expired shield was hidden
    int wohooCount = 0;
    float voiceTimer = 0;
    ObjectRef MainSystem;  // "_MainSystem"
    int countPet = 0;      // crowd size shown in the badge, never below 0
    float timer2 = 0;      // bot decision clock
    int gradkaCount = 0;   // bot decision ticks since it last chose a garden bed
    Vec3 target;           // bot steering target (a world point)
    ObjectRef Hero;
    bool CreateMinionUpd = false;  // a refill is running
    int countPetTemp = 0;          // growth steps done by the running refill
    ObjectRef countPetsBox;        // scene: count badge, a child of the leader until the first frame
    ObjectRef score_box;           // scene: second badge image tinted with the crowd colour
    ObjectRef text;                // scene: TextMesh showing countPet
    ObjectRef textName;            // scene: TextMesh showing names
    ObjectRef boostIco;            // badge child "boostIco"
    ObjectRef shieldEffect;        // badge child "shieldEffect"
    ObjectRef minionLoad;          // this crowd's own pet template
    ObjectRef newPetEffect;
    ObjectRef killEffect;
    int countRank = 0;     // bot rank digit from the object name
    int chanceDouble = 0;  // percent chance that a growth step adds a second pet
    Color colorPlayer;     // crowd colour on the ranking board; the hero's is a scene value
    bool StartedGame = false;
    ObjectRef skinnn;                   // the skin model this leader wears
    std::vector<ObjectRef> allMinions;  // the pet pool in creation order
    int numMinion = 0;                  // pool slot the next growth step looks at
    bool clonned = false;               // scene: skips all set-up

    static void messages(MessageTable<Controll>& t) { t.on("SetColorPets", &Controll::SetColorPets); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The hero before the player's first tap (which starts it running). Until then it can be
    // neither absorbed nor caught, so the match cannot end before it has begun, and farmers that
    // see it wait. Bots are never waiting.
    bool waitingForPlayer() const { return !bot && !StartedGame; }

    // Hero steering from the joystick images' offset.
    void Movement();
    // Turns toward `point` in the ground plane by at most dt * turnSpeed * 10 degrees.
    void LookAtXZ(const Vec3& point, float turnSpeed);

    // Crowd growth and loss.
    // Starts a refill up to countPet pets on the field and shows countPet on the badge.
    void StartCreateMinion();
    void SetScore(int amount);
    void MinusPet();
    void GetFood(ObjectRef food);
    void SetColorPets(Color col);
    void CreateMinion();
    void CreateStartedMinion();
    void CreateMinionMassive(int i);

    // Bots: the dormant count rule and the per-frame steering step.
    void BotCountSetting();
    void BotSteering();

private:
    void takeSpawnPoint();
    void wearSkin();
    void applyUpgradesAndStartingSize();
    void findBadgeChildren();
    void updateSpeedBonus();
    void updateShieldVisual();
    void refillStep();
    int activePets() const;  // pets of the pool out on the field
    void showCount();
    void restartEffect(ObjectRef effect, const Vec3& position, float seconds);
    void attachNewPetEffect(ObjectRef pet);
    void eatRivalPet(GameObject& pet);
    void absorbLeader(GameObject& leader, const Collision& collision);
    void playSound(std::string_view objectName);
    void stopSound(std::string_view objectName);
    void chooseTarget();
    void avoidObstacle();
    bool rayBlocked(const Quat& heading, float length, float* hitDistance);
    ObjectRef petHolder();
};

}  // namespace hr
