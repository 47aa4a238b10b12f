/*
 * Drives the static AudioManager calls against silent clips and checks what they leave behind in
 * the controller's player list and caches and in the object pool. The fixture registers the clips
 * and resets process state around each test, because the service, the pool and the sound switch
 * are process-wide. A released player goes back to the pool and the same object is handed out for
 * the next sound. Pointer comparisons therefore show whether a player was kept, reused or
 * forgotten.
 */
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/log.h"
#include "engine/base/DontDestroyOnSwitch.h"

using namespace audio_test;

namespace {

using Music = AudioService;

TEST_F(Music, TheLoadingScreenSequenceCachesTheClipInSilence) {
    AudioObject* bgm = AudioManager::PlayBGM("10114");
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->game_object()->name(), "10114");
    EXPECT_TRUE(bgm->Source()->loop());
    EXPECT_EQ(bgm->Source()->volume(), 1.0f) << "level 5 is clamped to full";
    EXPECT_EQ(bgm->audioType, AUDIOTYPE::BGM);

    // Volume 0 mutes the track but must not stop it: the player keeps running until StopBGM
    // releases it.
    AudioManager::SetBGMVolume(0);
    EXPECT_EQ(bgm->Source()->volume(), 0.0f);
    EXPECT_TRUE(bgm->IsPlaying());

    AudioManager::StopBGM();
    EXPECT_EQ(AudioManager::BGMAudio(), nullptr);
    EXPECT_FALSE(bgm->IsPlaying());
    EXPECT_FALSE(bgm->game_object()->active_self()) << "back in the pool";
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 0u);
    // The loaded clip stays in the scene data after its player has gone back to the pool, and
    // music leaves the effect cache untouched.
    ASSERT_NE(controller().m_dicSceneData.Find("10114"), nullptr);
    EXPECT_NE(controller().m_dicSceneData.Find("10114")->m_audioData, nullptr);
    EXPECT_EQ(controller().m_dicEffectCache.Count(), 0u);
}

TEST_F(Music, PlayingTheCurrentTrackAgainKeepsItsPlayer) {
    AudioObject* first = AudioManager::PlayBGM("10114");
    // Three frames of 0.02 s are far from the end of the 32 s clip, so the track is still in its
    // first pass when it is asked for again.
    frames(3);
    EXPECT_EQ(AudioManager::PlayBGM("10114"), first);
    EXPECT_EQ(controller().PlayerCount("10114"), 1);

    first->Stop();  // stopped, not yet released: the same call resumes it
    EXPECT_EQ(AudioManager::PlayBGM("10114"), first);
    EXPECT_TRUE(first->IsPlaying());
}

TEST_F(Music, AnotherTrackReplacesTheCurrentOne) {
    AudioObject* first = AudioManager::PlayBGM("10114");
    AudioObject* second = AudioManager::PlayBGM("OtherMusic");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first) << "the released player is the one the pool hands out again";
    EXPECT_EQ(second->game_object()->name(), "OtherMusic");
    // Both pointers name one object, so the new length (20 s instead of 32 s) and the time 0 show
    // that nothing of the first track is left on the source.
    EXPECT_DOUBLE_EQ(second->Source()->clip()->length(), 20.0);
    EXPECT_DOUBLE_EQ(second->Source()->time(), 0.0);
    EXPECT_EQ(AudioManager::BGMAudio(), second);
    EXPECT_EQ(controller().PlayerCount("10114"), 0);
    EXPECT_EQ(controller().PlayerCount("OtherMusic"), 1);
}

TEST_F(Music, RunAfterRunNeverExhaustsThePlayersOfTheTrack) {
    // A player that was not handed back after a run would push CreatedCount above 1 or leave
    // entries in the player list.
    for (int run = 0; run < 60; ++run) {
        ASSERT_NE(AudioManager::PlayBGM("10114"), nullptr) << "run " << run;
        frames(2);
        AudioManager::StopBGM();
        frames(1);
    }
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 0u);
    EXPECT_EQ(pool().CreatedCount(), 1u) << "the one player object is reused";
}

TEST_F(Music, SetBGMVolumeRestartsAStoppedTrackAtThatLevel) {
    AudioObject* bgm = AudioManager::PlayBGM("10114");
    AudioManager::SetBGMVolume(0);
    // Stopping the player directly leaves AudioManager holding it. After StopBGM there would be no
    // music player left for the volume call to restart.
    bgm->Stop();
    AudioManager::SetBGMVolume(0.4f);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_FLOAT_EQ(bgm->Source()->volume(), 0.4f);
    EXPECT_DOUBLE_EQ(bgm->Source()->time(), 0.0) << "from the start";
}

TEST_F(Music, AReleasedMusicPlayerIsForgottenAndItsObjectLeftToItsNextSound) {
    zel::log::Capture log;
    // An unknown track still yields a player object, one that is not playing, and logs no error.
    AudioObject* ghost = AudioManager::PlayBGM("NoSuchTrack");
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->IsPlaying());
    EXPECT_EQ(log.count(zel::log::Level::Error), 0);
    frames(2);  // its end-of-play check hands it back to the pool
    EXPECT_EQ(AudioManager::BGMAudio(), nullptr);

    AudioObject* effect = AudioManager::PlayEffectAudio("rewarded", false, false);
    ASSERT_EQ(effect, ghost) << "the pool hands the same object out again";
    // The object is now an effect. If AudioManager still kept it as the music player, this call
    // would mute it and the PlayBGM below would release it.
    AudioManager::SetBGMVolume(0);
    EXPECT_EQ(effect->Source()->volume(), 1.0f);
    AudioManager::PlayBGM("10114");
    EXPECT_TRUE(effect->IsPlaying()) << "starting the music must not cut the effect off";
}

TEST_F(Music, TheSoundSwitchRefusesNewSoundsAndLeavesPlayingOnesAlone) {
    AudioObject* bgm = AudioManager::PlayBGM("10114");
    AudioManager::m_isStop = true;
    // Even the current track, which would otherwise return its running player, is refused while
    // the switch is set.
    EXPECT_EQ(AudioManager::PlayBGM("10114"), nullptr);
    EXPECT_EQ(AudioManager::PlayBGM("OtherMusic"), nullptr);
    EXPECT_EQ(AudioManager::PlayEffectAudio("ButtonTAp", false, false), nullptr);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(AudioManager::BGMAudio(), bgm);
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 1u);
    EXPECT_FALSE(controller().m_dicSceneData.Contains("OtherMusic"));

    AudioManager::m_isStop = false;
    frames(1);
    EXPECT_EQ(controller().m_lstPlayerlist.size(), 1u) << "switching on starts nothing by itself";
}

TEST_F(Music, WithTheSwitchOffFromTheStartNothingIsCreated) {
    AudioManager::m_isStop = true;
    EXPECT_EQ(AudioManager::PlayBGM("10114"), nullptr);
    EXPECT_EQ(AudioManager::PlayEffectAudio("button", false, false), nullptr);
    // Exists is asked directly because the controller() helper goes through Instance(), which
    // cannot answer without a live service.
    EXPECT_FALSE(AudioController::Exists());
    EXPECT_EQ(world.find(AudioController::kPoolName), nullptr);
}

TEST_F(Music, SilencedEffectsAreRefusedWhileMusicStillPlays) {
    // This setting is global, so it is put back at the end. The EXPECT checks do not leave the
    // test on failure, so the restoring line is reached.
    const float saved = GameSet::m_toggleMusicEffect;
    GameSet::m_toggleMusicEffect = 0;
    EXPECT_EQ(AudioManager::PlayEffectAudio("button", false, false), nullptr);
    EXPECT_NE(AudioManager::PlayBGM("10114"), nullptr);
    GameSet::m_toggleMusicEffect = saved;
}

TEST_F(Music, PlayersAndTheirPoolSurviveSceneSwitches) {
    zel::SceneRegistry::add("AudioTest_Menu", [](zel::World&) { zel::GameObject::create("menu"); });
    zel::SceneRegistry::add("AudioTest_Run", [](zel::World&) { zel::GameObject::create("run"); });
    world.load_scene("AudioTest_Menu");
    frames(1);
    AudioObject* bgm = AudioManager::PlayBGM("10114");
    world.load_scene("AudioTest_Run");
    frames(2);
    ASSERT_EQ(AudioManager::BGMAudio(), bgm);
    EXPECT_TRUE(bgm->IsPlaying());
    zel::GameObject* root = world.find(AudioController::kPoolName);
    ASSERT_NE(root, nullptr);
    // The pool root carries the component that outlives a switch, and the player is its child, so
    // both stay while the scene's own objects go.
    EXPECT_NE(root->get_component<DontDestroyOnSwitch>(), nullptr);
    EXPECT_EQ(bgm->game_object()->parent_object(), root);
}

TEST_F(Music, AResetDropsTheServiceAndSwitchesSoundOn) {
    AudioManager::PlayBGM("10114");
    // Set beforehand so that the reset has a changed value to put back.
    AudioManager::m_isStop = true;
    Util::SingletonRegistry::resetAll();
    EXPECT_FALSE(AudioController::Exists());
    EXPECT_EQ(AudioManager::BGMAudio(), nullptr);
    EXPECT_FALSE(AudioManager::m_isStop);
    frames(1);  // the old players' checks must not reach the dropped service
    EXPECT_FALSE(AudioController::Exists());
}

}  // namespace
