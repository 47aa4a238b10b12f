#include "run/GameManager.h"

#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "platform/saturating.h"
#include "platform/world.h"
#include "progress/AchieveManager.h"
#include "progress/SaveDataManager.h"
#include "run/LevelScript.h"
#include "engine/base/SceneManager.h"

namespace {
constexpr const char* kRunMusic = "10114";
}

void GameManager::Init() {
    SaveDataManager::Instance().ReadData();
    LoadData();
    LevelScript::parseAllScripts();
}

void GameManager::LoadData() { m_UserInfo = &SaveDataManager::Instance().getUserInfo(); }

void GameManager::initGame(int tp) {
    m_gameScore = 0;
    m_gameTp = tp;
    m_gamePoints = 0;
    m_gamesavePoints = 0;
    m_passMissionInd = 0;
    m_isWudi = false;
    m_isGameReStart = false;
    m_restartCount = 0;
    m_queue.prepare(tp);  // also rewinds the read position
    SceneManager::Instance().LoadSceneAsync("MainView");
}

void GameManager::startGame(int) {
    m_isGameStart = true;
    AudioManager::PlayBGM(kRunMusic);
}

void GameManager::reStartGame() {
    m_isGameStart = true;
    m_isGameReStart = true;
    if (RunScreen* view = m_MainView.get()) {
        view->wudi(2);
        view->reStartGame();
    }
    AudioManager::PlayBGM(kRunMusic);
}

void GameManager::endGame(bool isWin) {
    AudioManager::StopBGM();
    if (!m_isGameStart) return;
    m_isGameStart = false;
    bookRun();
    if (RunScreen* view = m_MainView.get()) view->endGame(isWin);
    UserInfo& u = user();
    if (isWin && m_gameTp >= 0 && static_cast<size_t>(m_gameTp) < u.ChaPass.size()) {
        if (u.ChaPass[m_gameTp] == 0) AchieveManager::Instance().addRunMission(m_gameTp);
        u.ChaPass[m_gameTp] = 1;
    }
    // The fail panel may sit for minutes before the player leaves the scene,
    // and a killed game must not lose the run it has just booked.
    OnPause();
}

void GameManager::quitGame() {
    AudioManager::StopBGM();
    if (!m_isGameStart) return;
    m_isGameStart = false;
    bookRun();
    OnPause();
}

void GameManager::bookRun() {
    AchieveManager& achieve = AchieveManager::Instance();
    UserInfo& u = user();
    if (m_gameTp == 0) {
        if (u.BestScore < m_gamePoints) {
            achieve.addBreakScMax(1);
            u.BestScore = m_gamePoints;
        }
        addLvExp(m_gamePoints);
        achieve.addDieSco(m_gamePoints);
        if (m_gameScore == 0) achieve.addGetPointsNon(m_gamePoints);
        if (m_isGameReStart) achieve.addSaveGetSco(m_gamesavePoints);
        achieve.addGetPoints(m_gamePoints);
    }
    achieve.addPlayOnce(1);
}

void GameManager::addScore(int val) {
    m_gameScore += val;
    if (RunScreen* view = m_MainView.get()) view->flushScore();
}

void GameManager::addPoin(int val) {
    m_gamePoints += val;
    if (m_isGameReStart) m_gamesavePoints += val;
    if (RunScreen* view = m_MainView.get()) view->flushPoint();
}

bool GameManager::addCoin(int addVal) {
    UserInfo& u = user();
    const int64_t after = zel::saturating_add<int64_t>(u.Gold, addVal);
    if (after < 0) return false;
    u.Gold = after;
    if (addVal < 0) AchieveManager::Instance().addCostDiamond(-static_cast<int64_t>(addVal));
    EventsMgr::Instance().TriggerEvent(EventKeys::Coin_Reflush);
    return true;
}

void GameManager::addLvExp(int exp) {
    UserInfo& u = user();
    u.LvExp = std::min(zel::saturating_add<int32_t>(u.LvExp, exp), u.LvExpMax);
}

bool GameManager::buyRoadSkin(int ind) {
    UserInfo& u = user();
    if (ind < 0 || static_cast<size_t>(ind) >= u.BallCBuyTp.size()) {
        zel::log::error("buyRoadSkin: no tube skin " + std::to_string(ind));
        return false;
    }
    if (u.BallCBuyTp[ind] != 1) {
        if (!addCoin(-kRoadSkinPrice)) return false;
        u.BallCBuyTp[ind] = 1;
        OnPause();
    }
    return true;
}

bool GameManager::OnPause() { return SaveDataManager::Instance().SaveDate(); }

MissionData GameManager::getMissionData() {
    auto draw = [] {
        zel::World* w = zel::World::current();
        return w ? w->random().value() : 0.0f;
    };
    return m_queue.next(draw, [this] {
        if (RunScreen* view = m_MainView.get()) view->randColor();
    });
}

std::vector<MissionData> GameManager::priaseMissData(const std::string& str) { return LevelScript::parse(str); }

std::string GameManager::GetBallReLockJinduStr(int ind) { return AchieveManager::GetBallReLockJinduStr(ind); }

std::string GameManager::GetBallReLockStr(int ind) { return AchieveManager::GetBallReLockStr(ind); }
