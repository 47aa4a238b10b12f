/*
 * Plays sounds through AudioManager and steps time by hand to check how the controller tracks,
 * limits and releases its players, and how it caches clips. A play request looks up or loads a
 * clip in the cache of its kind, then registers a player that starts at the listener. Ended or
 * stopped players stay registered until the controller's check on the next frame, which gives them
 * back to the pool, so many tests look once before and once after frames(1). The controller and
 * the pool are shared state that the tests read directly.
 */
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/log.h"

using namespace audio_test;

namespace {

using Effects = AudioService;

TEST_F(Effects, AOneShotIsReleasedOnTheFirstFrameAfterItEnds) {
    AudioObject* fx = AudioManager::PlayEffectAudio("ButtonTAp", false, false);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->audioType, AUDIOTYPE::COM);
    EXPECT_FALSE(fx->Source()->loop());
    // A frame lasts 0.02 s, so the thirteenth reaches 0.26 s and is the first one past the end of
    // the clip.
    frames(12);  // 0.24 s of a 0.25 s clip
    EXPECT_TRUE(controller().IsRegistered(fx));
    frames(1);
    EXPECT_FALSE(controller().IsRegistered(fx));
    EXPECT_FALSE(fx->game_object()->active_self());
    // Release means switched off and put back for reuse, not destroyed.
    EXPECT_EQ(pool().FreeCount(), 1u);
}

TEST_F(Effects, ALoopingEffectStaysUntilItIsStopped) {
    AudioObject* loop = AudioManager::PlayEffectAudio("ButtonTAp", true, false);
    // 100 frames are 2 s, eight times the length of the clip, so a player that didn't loop would
    // be long gone.
    frames(100);
    EXPECT_TRUE(controller().IsRegistered(loop));
    // Stopping the player itself only ends the sound; the controller drops it at its next check,
    // hence the extra frame.
    loop->Stop();
    frames(1);
    EXPECT_FALSE(controller().IsRegistered(loop));
}

TEST_F(Effects, MoreThanTwentyOneOfOneIdAreRefusedUnlessSingle) {
    std::vector<AudioObject*> players;
    // No frame passes while these start, so all 21 are still playing when the next request is
    // refused with null.
    for (int i = 0; i < 21; ++i) players.push_back(AudioManager::PlayEffectAudio("ButtonTAp", false, false));
    for (AudioObject* p : players) ASSERT_NE(p, nullptr);
    EXPECT_EQ(AudioManager::PlayEffectAudio("ButtonTAp", false, false), nullptr);
    EXPECT_NE(AudioManager::PlayEffectAudio("button", false, false), nullptr) << "the limit is per id";

    // With the single flag a full id gets its new player by stopping the oldest one. That one
    // still counts until the next check: 21 + 1 = 22, then 21 after a frame.
    AudioObject* single = AudioManager::PlayEffectAudio("ButtonTAp", false, true);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(players[0]->IsPlaying()) << "the earliest is cut off";
    for (size_t i = 1; i < players.size(); ++i) EXPECT_TRUE(players[i]->IsPlaying());
    EXPECT_EQ(controller().PlayerCount("ButtonTAp"), 22) << "the cut-off one waits for its check";
    frames(1);
    EXPECT_EQ(controller().PlayerCount("ButtonTAp"), 21);
}

TEST_F(Effects, AMissingSoundIsSilentAndGoneAfterOneFrame) {
    zel::log::Capture log;
    // A missing sound still yields a player, so callers need not handle null for it. The player
    // has nothing to play and goes at the first check.
    AudioObject* none = AudioManager::PlayEffectAudio("NoSuchSound", false, false);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsPlaying());
    frames(1);
    EXPECT_FALSE(controller().IsRegistered(none));
    // The failed load is cached as an entry without data, and a later request for the id gets a
    // player again.
    const EAudioClip* entry = controller().m_dicEffectCache.Find("NoSuchSound");
    ASSERT_NE(entry, nullptr) << "cached like any other";
    EXPECT_EQ(entry->m_audioData, nullptr);
    EXPECT_NE(AudioManager::PlayEffectAudio("NoSuchSound", false, false), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "a missing sound is silence, not a message";
}

// Kinds 0, 5 and 9 have no cache. The lookup gives null, and Play then stops before registering a
// player.
TEST_F(Effects, AKindWithoutACacheGivesNothing) {
    zel::log::Capture log;
    EXPECT_EQ(controller().GetAudioClip("button", "Audio/", 0), nullptr);
    EXPECT_EQ(controller().GetAudioClip("button", "Audio/", 5), nullptr);
    EXPECT_EQ(controller().Play("button", "Audio/", 9, 1.0f, false, false), nullptr);
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 0u);
}

TEST_F(Effects, EachKindHasItsCache) {
    controller().GetAudioClip("10114", "Audio/", AUDIOTYPE::BGM);
    controller().GetAudioClip("button", "Audio/", AUDIOTYPE::UI);
    controller().GetAudioClip("fx01", "Audio/", AUDIOTYPE::COM);
    controller().GetAudioClip("fx02", "Audio/", AUDIOTYPE::LOOP);
    EXPECT_EQ(controller().m_dicSceneData.Ids(), std::vector<std::string>{"10114"});
    EXPECT_EQ(controller().m_dicStaticData.Ids(), std::vector<std::string>{"button"});
    // One-shots and loops share this cache, so both count towards its limit.
    EXPECT_EQ(controller().m_dicEffectCache.Ids(), (std::vector<std::string>{"fx01", "fx02"}));
    EXPECT_EQ(controller().GetAudioClip("fx01", "Audio/", AUDIOTYPE::COM), controller().m_dicEffectCache.Find("fx01"));
}

// Each fill entry is an effect id and the second at which it was last started.
struct TrimCase {
    const char* name;
    std::vector<int> started_at;  // fx01, fx02, ... in insertion order
    int request_at;               // when fx15 is asked for
    std::vector<std::string> left;
};

// Trimming happens when a new effect is requested and more than ten entries are held. It removes
// those last started 120 s ago or earlier, and the least recent one in any case. At 125 the
// entries from seconds 0 to 5 are 120 s old or more, so fx01 to fx06 go, while fx07 at 119 s
// stays.
TEST_F(Effects, AFullEffectCacheDropsExpiredAndTheLeastRecentlyStartedFirst) {
    const std::vector<TrimCase> cases = {
        {"eleven fresh entries: the least recent goes",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 30,
         {"fx01", "fx03", "fx04", "fx05", "fx06", "fx07", "fx08", "fx09", "fx10", "fx11", "fx15"}},
        {"equal times: the first inserted goes",
         {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 6,
         {"fx02", "fx03", "fx04", "fx05", "fx06", "fx07", "fx08", "fx09", "fx10", "fx11", "fx15"}},
        {"120 s or more is expired; the least recent is among them",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 125,
         {"fx07", "fx08", "fx09", "fx10", "fx11", "fx15"}},
        {"ten entries are not trimmed",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 500,
         {"fx01", "fx02", "fx03", "fx04", "fx05", "fx06", "fx07", "fx08", "fx09", "fx10", "fx15"}},
    };
    // fx01 is re-started at 20 in the first case, which is why fx02 goes.
    for (size_t n = 0; n < cases.size(); ++n) {
        const TrimCase& c = cases[n];
        SCOPED_TRACE(c.name);
        // Drops the singletons so that a case doesn't inherit the cache of the one before. The
        // controller is fetched anew on each use for the same reason.
        Util::SingletonRegistry::resetAll();
        for (size_t i = 0; i < c.started_at.size(); ++i) {
            at_second(c.started_at[i]);
            controller().GetAudioClip(FxId(static_cast<int>(i) + 1), "Audio/", AUDIOTYPE::COM);
        }
        if (n == 0) {
            at_second(20);
            // Playing the cached entry moves its time from 0 to 20, which leaves fx02, started at
            // 1, as the oldest.
            controller().Play(*controller().m_dicEffectCache.Find("fx01"), false, 1.0f, 0, "fx01", AUDIOTYPE::COM);
        }
        at_second(c.request_at);
        controller().GetAudioClip("fx15", "Audio/", AUDIOTYPE::COM);
        EXPECT_EQ(controller().m_dicEffectCache.Ids(), c.left);
    }
}

TEST_F(Effects, MusicAndInterfaceCachesNeverShrink) {
    for (int i = 1; i <= 15; ++i) {
        // Steps of 200 s and 15 entries exceed both the age and the size at which the effect cache
        // is trimmed.
        at_second(i * 200);
        controller().GetAudioClip(FxId(i), "Audio/", AUDIOTYPE::BGM);
        controller().GetAudioClip(FxId(i), "Audio/", AUDIOTYPE::UI);
    }
    EXPECT_EQ(controller().m_dicSceneData.Count(), 15u);
    EXPECT_EQ(controller().m_dicStaticData.Count(), 15u);
}

TEST_F(Effects, PlayersStartAtTheListener) {
    zel::GameObject* cam = zel::GameObject::create("camera");
    cam->transform().set_position({3, 4, 5});
    cam->add_component<zel::AudioListener>();
    AudioObject* fx = AudioManager::PlayEffectAudio("rewarded", false, false);
    EXPECT_EQ(fx->transform().position(), zel::Vec3(3, 4, 5));

    zel::destroy(cam);
    // Lets the destruction take effect before the next sound looks for a listener.
    frames(1);
    AudioObject* lone = AudioManager::PlayEffectAudio("LevelComplete", false, false);
    EXPECT_EQ(lone->transform().position(), zel::Vec3(0, 0, 0)) << "no listener: the origin";
}

TEST_F(Effects, WithoutATemplateThePlayerIsBuiltInCode) {
    controller().m_goAudioPrefab = nullptr;
    AudioObject* fx = AudioManager::PlayEffectAudio("button", false, false);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(Effects, ATemplateWithoutAPlayerIsRefusedWithoutACrash) {
    zel::Resources::add_prefab("Audio/EffectsTest_Bare", [](zel::Transform* parent) {
        return zel::GameObject::create("bare", parent);
    });
    // The prefab has to be registered before it is loaded. Unlike a null template, one that exists
    // but holds no player is not replaced by a player built in code: the request returns null and
    // logs it.
    controller().m_goAudioPrefab = ResourcesLoad::Load<PrefabAsset>("Audio/EffectsTest_Bare");
    zel::log::Capture log;
    EXPECT_EQ(AudioManager::PlayEffectAudio("button", false, false), nullptr);
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 0u);
    EXPECT_TRUE(log.contains("no player"));
}

TEST_F(Effects, StopReleasesAndForgetsAPlayerOnce) {
    AudioObject* a = AudioManager::PlayEffectAudio("rewarded", false, false);
    AudioObject* b = AudioManager::PlayEffectAudio("rewarded", false, false);
    controller().Stop(a);
    // The repeat must change nothing, or the pool would hold the same player twice. The
    // controller's Stop releases at once, without a frame, and goes by player rather than id, so b
    // stays although it shares the sound.
    controller().Stop(a);
    controller().Stop(nullptr);
    EXPECT_FALSE(controller().IsRegistered(a));
    EXPECT_TRUE(controller().IsRegistered(b));
    EXPECT_EQ(pool().FreeCount(), 1u);
    controller().onCompletePlayed(a);  // absent: nothing
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 1u);
}

}  // namespace
