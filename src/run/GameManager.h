#pragma once
// The state of the game in progress and the operations that score it.
// Game type 0 is the endless run; n from 1 to 50 is level n.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "progress/UserInfo.h"
#include "run/LevelScriptQueue.h"
#include "run/MissionData.h"
#include "run/RunScreen.h"
#include "engine/base/Singleton.h"

class GameManager : public Util::Singleton<GameManager> {
public:
    static constexpr int kRoadSkinPrice = 500;

    zel::Ref<RunScreen> m_MainView;
    bool m_isGameStart = false;
    bool m_isGameReStart = false;
    int32_t m_gameTp = 0;
    int32_t m_gamePoints = 0;
    int32_t m_gamesavePoints = 0;
    int32_t m_gameScore = 0;
    UserInfo* m_UserInfo = nullptr;  // the save store's live profile
    int32_t m_passMissionInd = 0;
    int32_t m_restartCount = 0;
    bool m_isWudi = false;

    // Reads the saved profile and parses every script.
    void Init() override;
    void LoadData();

    void initGame(int tp);
    void startGame(int tp);
    void reStartGame();
    void endGame(bool isWin);
    // Leaves a run in progress (the pause panel's way home): books it as a
    // lost run, as endGame does, but stages nothing on the run screen.
    void quitGame();
    void addScore(int val);
    void addPoin(int val);
    [[nodiscard]] bool addCoin(int addVal);
    void addLvExp(int exp);
    [[nodiscard]] bool buyRoadSkin(int ind);
    // Saves the profile; false when it could not reach disk (it stays live
    // and the next save tries again, see SaveDataManager::SaveDate).
    bool OnPause();
    MissionData getMissionData();
    std::vector<MissionData> priaseMissData(const std::string& str);
    std::string GetBallReLockJinduStr(int ind);
    std::string GetBallReLockStr(int ind);

    UserInfo& user() { return *m_UserInfo; }
    // Read position of the token queue.
    int32_t missionInd() const { return static_cast<int32_t>(m_queue.missionInd()); }
    const std::vector<MissionData>& missionDatas() const { return m_queue.missionDatas(); }
    const std::vector<MissionData>& relDatas() const { return m_queue.relDatas(); }

private:
    // The results of a run that ended, into the profile and the counters.
    void bookRun();

    LevelScriptQueue m_queue;
};
