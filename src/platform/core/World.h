#pragma once
// The world: owns every object, runs the frame schedule, keeps the scenes, time, random numbers,
// input, physics and render-side state. One world per run.
//
// Frame order: input (written by the backend before tick) -> service pumps (services().framePumps)
// -> fixed steps (FixedUpdate, physics, contact and trigger callbacks) -> pending starts -> Update ->
// due delayed removals -> LateUpdate -> visibility and drawing -> removals -> scene load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Message.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"

namespace hr {

class PhysicsWorld;
class RenderWorld;
class MemoryStore;

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    // A new live object (active), optionally under a parent. Inside a template the new object is
    // part of the template.
    GameObject& create(std::string name, ObjectRef parent = {});
    // The root of a new template: an object tree kept outside the scene (never updated, drawn or
    // found by look-ups) that instantiate() copies.
    GameObject& createTemplate(std::string name);
    // Copies an object tree (template or live object) with its components; references that point
    // into the copied tree are remapped to the copy. The copy's root is named original + "(Clone)".
    ObjectRef instantiate(ObjectRef original, const Vec3& position, const Quat& rotation,
                          ObjectRef parent = {});
    ObjectRef instantiate(ObjectRef original);
    // Removal at the end of this frame, or after `delay` seconds of game time.
    void destroy(ObjectRef object, float delay = 0.0f);
    // The object a reference of this world names, or nullptr (none, removed, another world's).
    GameObject* resolve(const ObjectRef& ref) const { return ref.world() == this ? ref.get() : nullptr; }
    // The slots this world's references read.
    const ObjectSlots& objectSlots() const { return objects_; }

    // Look-ups find active, live (non-template) objects only; the oldest match comes first.
    ObjectRef find(std::string_view name) const;
    std::vector<ObjectRef> findAllWithTag(std::string_view tag) const;
    ObjectRef findWithTag(std::string_view tag) const;
    size_t objectCount() const { return liveObjects_; }
    // Rises whenever an object is freed: while it stands, every object pointer looked up before
    // still points at the same live object.
    uint64_t objectsFreed() const { return objectsFreed_; }
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& slot : objects_.slots_)
            if (slot.object && !slot.object->isTemplate()) f(*slot.object);
    }

    // --- scenes ---
    void registerScene(std::string name, std::function<void(World&)> build);
    bool hasScene(std::string_view name) const;
    // Takes effect at the end of the frame.
    void loadScene(std::string_view name);
    // Loads at once; for start-up and tests, outside a frame.
    void loadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    // Runs `build` as a scene is built: Awake of every component created inside runs after it
    // returns, all before any Start.
    void buildBatch(const std::function<void()>& build);

    // --- frame ---
    void tick(float unscaledDeltaTime);
    void setDrawHook(std::function<void(World&)> hook) { drawHook_ = std::move(hook); }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    float deltaTime() const { return time_.deltaTime; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    RenderWorld& render() { return *render_; }
    Services& services() { return services_; }
    KeyValueStore& store() { return *services_.store; }
    void setStore(KeyValueStore* store);

    // The inert object that gone references resolve to through ObjectRef::operator->.
    static GameObject* placeholder();

    // Engine internals used by GameObject and Component.
    void registerComponent(Component& comp);
    void removeComponent(Component& comp);
    void queueStart(Component& comp);
    // The owner's activity or the component's switch changed: the per-frame call lists list a
    // component only while both are on.
    void onComponentActivity(Component& comp, bool ownerActive);
    void onActivated(GameObject& obj);
    void indexName(GameObject& obj, const std::string& oldName);
    void indexTag(GameObject& obj, const std::string& oldTag);

private:
    using Slot = ObjectSlots::Slot;
    struct Delayed {
        ObjectRef object;
        float remaining;
    };

    GameObject& allocate(std::string name);
    void copyTree(GameObject& original, ObjectRef newParent, RefRemapScope::Map& map,
                  std::vector<std::pair<GameObject*, GameObject*>>& pairs);
    void awakeQueued();
    void awake(Component& comp);
    void runFramePumps();
    void runFixedStep();
    void runStarts();
    // The components with a per-frame (or per-step) call, in the order they joined. Most belong
    // to pooled, inactive objects or are switched off (a pet's idle animations), so each list
    // keeps the slots whose owner is active and whose component is enabled and walks only those;
    // it is rebuilt when an owner's activity or a component's switch changes.
    //
    // Each slot's state byte says all the walk needs to know before a call, so it calls without
    // first reading the component and its object (in a large crowd mostly not in the cache).
    enum SlotState : uint8_t {
        kSlotLive = 1,     // owner active in hierarchy, component enabled
        kSlotStarted = 2,  // Start has run
        kSlotKept = 4,     // not marked for removal
        kSlotRuns = kSlotLive | kSlotStarted | kSlotKept,
    };
    struct CallList {
        std::vector<Component*> slots;  // null where a component was removed
        std::vector<uint8_t> state;     // per slot: SlotState bits; 0 where the slot is null
        // The kSlotLive bits of `state` again, 64 slots to a word: finding the live slots among
        // thousands of pooled ones reads a word where `state` takes 64 bytes.
        std::vector<uint64_t> liveBits;
        std::vector<uint32_t> running;  // the live slots, in order
        bool stale = true;
        void setLiveBit(size_t slot, bool live) {
            const uint64_t bit = uint64_t(1) << (slot % 64);
            uint64_t& word = liveBits[slot / 64];
            word = live ? word | bit : word & ~bit;
        }
    };
    // The first live slot at or after i; the list's size when there is none.
    static size_t nextLiveSlot(const CallList& list, size_t i);
    // Appends the component to the list; returns its slot.
    static int32_t joinCallList(CallList& list, Component& comp, uint8_t live);
    // Sets or clears state bits in every list the component is in.
    template <class F>
    void forEachCallSlot(Component& c, F&& f);
    void markCallSlots(Component& c, uint8_t bits, bool on);
    template <class Call>
    void runList(CallList& list, Call call);
    void runDelayedRemovals();
    // Empties the component's slots in the per-frame call lists.
    void leaveCallLists(Component& c);
    void flushRemovals();
    void removeNow(GameObject& obj);
    void compactLists();
    void doSceneLoad(const std::string& name);

    ObjectSlots objects_{*this};
    std::vector<uint32_t> freeSlots_;
    size_t liveObjects_ = 0;
    uint64_t objectsFreed_ = 0;
    uint64_t nextSerial_ = 1;
    std::unordered_map<std::string, std::vector<uint32_t>, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::string, std::vector<uint32_t>, StringHash, std::equal_to<>> byTag_;

    CallList updates_, lates_, fixeds_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> awakeQueue_;
    std::vector<Component*> removedComponents_;
    size_t nullSlots_ = 0;
    int buildDepth_ = 0;

    // What instantiate works with while it copies a tree: the original's objects and their copies.
    struct CopyLists {
        RefRemapScope::Map map;
        std::vector<std::pair<GameObject*, GameObject*>> pairs;
    };
    CopyLists copyLists_;
    bool copyListsInUse_ = false;

    std::vector<ObjectRef> pendingRemovals_;
    std::vector<Delayed> delayedRemovals_;

    std::map<std::string, std::function<void(World&)>, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    Time time_;
    double fixedAccumulator_ = 0;
    Random random_;
    Input input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RenderWorld> render_;
    Services services_;
    std::unique_ptr<MemoryStore> fallbackStore_;
    std::function<void(World&)> drawHook_;
};

}  // namespace hr
