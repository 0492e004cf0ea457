#pragma once
// The live ranking board: one row per leader (nickname on the crowd's colour, pet count), sorted
// biggest crowd first about once a second, with a crown over the leader in first place. The
// local height of the player's row "numHero" is the player's place: 0 first, -0.5 second, ...
//
// Rows of gone leaders are removed and the leaders themselves take no place: the rows of the
// leaders still on the field always fill places 1, 2, ... without gaps or two rows on one place.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class guiRankSystem : public Behaviour<guiRankSystem> {
public:
    static constexpr int kLeaders = 10;
    static constexpr float kRowStep = 0.5f;      // local height between two places
    static constexpr float kRefreshSeconds = 1;  // scaled time between refreshes
    static constexpr size_t kNameLength = 11;    // characters of a nickname shown on a row

    ObjectRef crown;                   // follows the leader in first place
    std::vector<ObjectRef> unitsGUI;   // row i belongs to leader i
    std::vector<ObjectRef> units;      // leaders: the player's and the bots'
    std::vector<ObjectRef> unitsTemp;  // live leaders in ranked order after a refresh; 0 is first place
    std::vector<int32_t> unitsScore;   // each leader's score in the current refresh
    int32_t tempScore = 0;             // best candidate's score while a place is searched
    int32_t tempUnit = 0;              // that candidate's index
    float timer = 0;                   // s since the last refresh
    bool colSet = false;               // rows coloured and named

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Colours and names every row after its leader.
    void SetColor();
    // One refresh: scores, then places 1 to 10.
    void GetData();
    // Local height of the row in place `place` (1 first).
    static float placeHeight(int place) { return -kRowStep * static_cast<float>(place - 1); }

private:
    ObjectRef row(int i) const;
    ObjectRef leader(int i) const;
    bool alreadyPlaced(ObjectRef candidate, int placedCount) const;
    bool onField(int i) const;
    void removeRow(int i);
};

}  // namespace hr
