#pragma once
// The state of the game in progress and the operations that score it.
// Game type 0 is the endless run; n from 1 to 50 is level n.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "progress/Profile.h"
#include "progress/UserInfo.h"
#include "run/LevelScriptQueue.h"
#include "run/MissionData.h"
#include "run/RunScreen.h"
#include "engine/base/Singleton.h"

// Main thread only. Every field below is the run's, reset by initGame() and
// read by the run screen, the panels and the host; the profile is the save
// store's, changed through the Profile door (progress/Profile.h), and the
// operations here that change it write it as the door says.
class GameManager : public Util::Singleton<GameManager> {
public:
    static constexpr int kRoadSkinPrice = 500;  // gems per tube skin

    // The run screen of the scene now running; null outside the run scene
    // (the screen registers itself when it starts and leaves on destroy).
    zel::Ref<RunScreen> m_MainView;
    // The ball is moving: from startGame() or a revive to endGame().
    bool m_isGameStart = false;
    // This run has been revived at least once (m_gamesavePoints counts).
    bool m_isGameReStart = false;
    // 0 the endless run, 1..50 the level; set by initGame().
    int32_t m_gameTp = 0;
    // Points of this run: one per point gate passed (addPoin).
    int32_t m_gamePoints = 0;
    // The part of m_gamePoints made after the first revive.
    int32_t m_gamesavePoints = 0;
    // Gems picked up in this run (addScore); they reach the profile only
    // when the player goes home from the fail panel.
    int32_t m_gameScore = 0;
    // The save store's live profile, read-only; set by Init() as the manager
    // is made, so it is valid whenever the manager exists (a fresh profile
    // when nothing was stored).
    const UserInfo* m_UserInfo = nullptr;
    // Point gates passed in a level, for its progress bar (flushPoint).
    int32_t m_passMissionInd = 0;
    // Revives taken in this run through the fail panel.
    int32_t m_restartCount = 0;
    // Crashes are ignored while true (a revive's two seconds, set by the run screen).
    bool m_isWudi = false;  // invincible (wudi): traps do not end the run

    // Reads the saved profile and parses every script.
    void Init() override;
    // Points m_UserInfo at the store's profile again (after it was reloaded).
    void LoadData();

    // Resets the run's fields for game type tp, prepares its token queue and
    // switches to the run scene at the end of the frame.
    void initGame(int tp);
    // The first touch: the ball moves and the run's music plays.
    void startGame(int tp);
    // A revive: the ball moves again, invincible for two seconds.
    void reStartGame();
    // Books the run (best score, experience, achievements, a level won) and
    // what the run screen books with it (the fail panel's level-up) in one
    // write; a second call for the same run does nothing but stop the music.
    void endGame(bool isWin);
    // Leaves a run in progress (the pause panel's way home): books it as a
    // lost run, as endGame does, but stages nothing on the run screen.
    void quitGame();
    // val gems picked up.
    void addScore(int val);
    // val points.
    void addPoin(int val);
    // Adds (or, negative, spends) gems of the profile, written at once;
    // false, changing nothing, when the balance would go below zero.
    [[nodiscard]] bool addCoin(int addVal);
    // Experience points, capped at the profile's LvExpMax; written at once.
    void addLvExp(int exp);
    // Buys tube skin ind for kRoadSkinPrice unless owned, in one write;
    // false for an unknown skin or too few gems.
    [[nodiscard]] bool buyRoadSkin(int ind);
    // The switch-off save: writes what has not reached disk yet (see
    // Profile::flush); false when the profile could not reach disk (it stays
    // live and the next write tries again).
    bool OnPause();
    // The next token of the run's queue (endless runs draw new chunks).
    MissionData getMissionData();
    std::vector<MissionData> priaseMissData(const std::string& str);
    std::string GetBallReLockJinduStr(int ind);
    std::string GetBallReLockStr(int ind);

    // The live profile, read-only; valid whenever the manager exists.
    const UserInfo& user() const { return *m_UserInfo; }
    // Read position of the token queue.
    int32_t missionInd() const { return static_cast<int32_t>(m_queue.missionInd()); }
    const std::vector<MissionData>& missionDatas() const { return m_queue.missionDatas(); }
    const std::vector<MissionData>& relDatas() const { return m_queue.relDatas(); }

private:
    // The results of a run that ended, for the profile.
    [[nodiscard]] Profile::RunResult runResult(bool isWin) const;

    LevelScriptQueue m_queue;
};
