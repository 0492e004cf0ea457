/*
 * Follows a match frame by frame and turns its end state into a JSON report. observe() fixes the
 * list of leaders on its first call and copies their values on each call, so a leader that
 * vanishes keeps the last values seen. json() combines those records with object counts taken live
 * from the world, and checksum() hashes both together with current positions, so they need the
 * world still standing after the last observe().
 */
#include "sim/SimReport.h"

#include <cmath>
#include <cstdio>

#include "arena/Controll.h"
#include "arena/Minion.h"
#include "match/DestroyAfterTime.h"
#include "match/DestroyFar.h"
#include "match/GenerateEvnironment.h"
#include "match/GrassDirtScale.h"
#include "match/textCountPet.h"
#include "platform/core/GameObject.h"
#include "sim/ArenaSetup.h"
#include "sim/ProfileDump.h"

namespace hr {
namespace {

class Fnv {
public:
    // Takes the eight bytes lowest first by shifting, so the hash doesn't depend on the machine's
    // byte order.
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<uint64_t>(v >> (i * 8)) & 0xFFu;
            hash_ *= 1099511628211ull;
        }
    }
    void add(const std::string& s) {
        for (unsigned char c : s) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
        // The length closes each string, so "ab" then "c" feeds different bytes than "a" then
        // "bc".
        add(static_cast<int64_t>(s.size()));
    }
    void add(const Vec3& p) {
        // Rounding to hundredths absorbs tiny float differences: 1.234 and 1.231 both enter the
        // hash as 123.
        for (float v : {p.x, p.y, p.z}) add(static_cast<int64_t>(std::llround(double(v) * 100.0)));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Returns before touching the copied values when the object or its Controll is gone, which is what
// preserves the leader's last state for the report.
void refresh(LeaderRecord& r) {
    GameObject* o = r.leader.get();
    auto* c = o ? o->get<Controll>() : nullptr;
    if (!c) {
        r.gone = true;
        return;
    }
    r.names = c->names;
    r.countPet = c->countPet;
    r.scoreAll = c->scoreAll;
    r.activePets = activePets(*c);
}

bool isPoolPet(const GameObject& o) {
    auto* m = o.get<Minion>();
    return m && m->Hero;
}

}  // namespace

void SimReport::observe(World& world) {
    // The roster is taken once, even if it comes out empty: a leader that appears after the first
    // call is never added.
    if (!rosterTaken_) {
        rosterTaken_ = true;
        for (Controll* c : sceneLeaders(world)) {
            LeaderRecord r;
            r.leader = c->objectRef();
            r.object = c->gameObject().name();
            r.bot = c->bot;
            leaders_.push_back(r);
        }
    }
    // Gone is final: a record marked so is not looked up again.
    for (LeaderRecord& r : leaders_)
        if (!r.gone) refresh(r);
}

std::map<std::string, int64_t> SimReport::objectCounts(World& world) {
    // Each kind starts at zero so that its key is present even when nothing matches; the map's
    // sorted keys also give json() and checksum() a fixed order.
    std::map<std::string, int64_t> counts{{"objects", int64_t(world.objectCount())},
                                          {"leaders", 0},
                                          {"petsActive", 0},
                                          {"petsPooled", 0},
                                          {"scenery", 0},
                                          {"decals", 0},
                                          {"generators", 0},
                                          {"popups", 0},
                                          {"effects", 0}};
    // The tests are independent, so one object can count under several kinds, and an active pool
    // pet counts as both pooled and active.
    world.forEachObject([&](GameObject& o) {
        if (o.get<Controll>()) ++counts["leaders"];
        if (isPoolPet(o)) {
            ++counts["petsPooled"];
            if (o.activeInHierarchy()) ++counts["petsActive"];
        }
        if (o.get<DestroyFar>()) ++counts["scenery"];
        if (o.get<GrassDirtScale>()) ++counts["decals"];
        if (o.get<GenerateEvnironment>()) ++counts["generators"];
        if (auto* p = o.get<textCountPet>(); p && p->textGo) ++counts["popups"];
        if (o.get<DestroyAfterTime>()) ++counts["effects"];
    });
    return counts;
}

uint64_t SimReport::checksum(World& world) const {
    Fnv h;
    // The hash depends on order, so the same leaders listed in another order give another
    // checksum. Gone leaders still add their last values.
    for (const LeaderRecord& r : leaders_) {
        h.add(r.object);
        h.add(r.names);
        h.add(int64_t(r.gone));
        h.add(int64_t(r.countPet));
        h.add(int64_t(r.scoreAll));
        h.add(int64_t(r.activePets));
        if (GameObject* o = r.leader.get()) {
            h.add(o->position());
            if (auto* c = o->get<Controll>())
                for (const ObjectRef& p : c->allMinions)
                    if (GameObject* pet = p.get(); pet && pet->activeSelf()) h.add(pet->position());
        }
    }
    // Scenery positions enter in the world's iteration order, so that order affects the result
    // too.
    world.forEachObject([&](GameObject& o) {
        if (o.get<DestroyFar>()) h.add(o.position());
    });
    for (const auto& [kind, n] : objectCounts(world)) {
        h.add(kind);
        h.add(n);
    }
    return h.value();
}

std::string SimReport::json(World& world, uint64_t frames) const {
    char buf[128];
    std::string out = "{\n";
    out += "  \"frames\": " + std::to_string(frames) + ",\n";
    std::snprintf(buf, sizeof buf, "  \"seconds\": %.3f,\n", world.time().time);
    out += buf;
    out += "  \"leaders\": [";
    for (size_t i = 0; i < leaders_.size(); ++i) {
        const LeaderRecord& r = leaders_[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"object\": " + jsonString(r.object) + ", \"names\": " + jsonString(r.names) +
               ", \"bot\": " + (r.bot ? "true" : "false") + ", \"countPet\": " + std::to_string(r.countPet) +
               ", \"scoreAll\": " + std::to_string(r.scoreAll) +
               ", \"activePets\": " + std::to_string(r.activePets) +
               ", \"gone\": " + (r.gone ? "true" : "false") + "}";
    }
    // With no leaders the bracket closes on the same line, giving "[]".
    out += leaders_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"objects\": {";
    bool first = true;
    for (const auto& [kind, n] : objectCounts(world)) {
        out += first ? "" : ", ";
        first = false;
        out += jsonString(kind) + ": " + std::to_string(n);
    }
    out += "},\n";
    // Written as a quoted string of 16 hex digits, since many JSON readers hold numbers as doubles
    // and would lose digits above 2^53.
    std::snprintf(buf, sizeof buf, "  \"checksum\": \"%016llx\"\n",
                  static_cast<unsigned long long>(checksum(world)));
    out += buf;
    out += "}";
    return out;
}

}  // namespace hr
