#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

AudioSource& addSource(World& w, const std::string& clip, bool loop) {
    auto& s = w.create(clip).add<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
}

std::vector<std::string> playedClips(const std::vector<AudioEvent>& events) {
    std::vector<std::string> clips;
    for (const AudioEvent& e : events)
        clips.push_back((e.kind == AudioEvent::Play ? "play " : "stop ") + e.clip);
    return clips;
}

// A scene starts its sounds while it loads, before the audio backend listens to the bus: turning
// the bus on must report the loops that are playing by then, and nothing that is over or gone.
TEST(AudioBusTest, TurningTheBusOnReportsOnlyTheLoopsStillPlaying) {
    World w{1};
    AudioSource& music = addSource(w, "music", true);
    music.volume = 0.6f;
    music.play();
    addSource(w, "cheer", false).play();  // a one-shot is left out: it is over or nearly so
    AudioSource& hum = addSource(w, "hum", true);
    hum.play();
    hum.stop();
    addSource(w, "idle", true);
    {
        World gone{2};
        addSource(gone, "gone", true).play();  // its world is torn down without OnDestroy
    }

    audio::setBusEnabled(true);
    const std::vector<AudioEvent> events = audio::drainEvents();
    EXPECT_EQ(playedClips(events), std::vector<std::string>{"play music"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.6f);

    audio::setBusEnabled(true);  // already on: nothing is reported twice
    EXPECT_TRUE(audio::drainEvents().empty());
    music.stop();
    EXPECT_EQ(playedClips(audio::drainEvents()), std::vector<std::string>{"stop music"});
    audio::setBusEnabled(false);
}

TEST(AudioBusTest, ACopyOfASourceIsReportedWhilePlayingAndForgottenWhenDestroyed) {
    World w{1};
    GameObject& original = w.create("Music");
    AudioSource& source = original.add<AudioSource>();
    source.clip = "music";
    source.loop = true;
    ObjectRef copy = w.instantiate(original.ref());
    copy->get<AudioSource>()->play();
    audio::setBusEnabled(true);
    EXPECT_EQ(playedClips(audio::drainEvents()), std::vector<std::string>{"play music"});
    audio::setBusEnabled(false);

    w.destroy(copy);
    w.tick(1.0f / 60.0f);
    audio::setBusEnabled(true);
    EXPECT_TRUE(audio::drainEvents().empty());
    audio::setBusEnabled(false);
}

}  // namespace
}  // namespace hr
