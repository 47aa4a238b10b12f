/*
 * Carries one run from setup to booking. initGame() clears the counters and prepares the token
 * queue, startGame() sets the ball moving, addPoin() and addScore() count, and endGame() or
 * quitGame() books the result. m_isGameStart guards the booking: whichever of the two comes first
 * clears it, and only startGame() or a revive sets it again. Results go both to Profile and to
 * Records, while the run screen is told of changes only if one is registered.
 */
#include "run/GameManager.h"

#include "engine/AudioManager.h"
#include "platform/world.h"
#include "platform/time.h"
#include "progress/AchieveManager.h"
#include "progress/Options.h"
#include "progress/Records.h"
#include "progress/SaveDataManager.h"
#include "run/LevelScript.h"
#include "engine/base/SceneManager.h"

namespace {
constexpr const char* kRunMusic = "10114";
}

// The stored profile is read first, so that LoadData() points at a filled one. The script tables
// are empty until parseAllScripts(), which therefore has to come before any run is prepared.
void GameManager::Init() {
    SaveDataManager::Instance().ReadData();
    Options::Apply();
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
    // Hands over the best score as it stands before this run, since booking the run may raise it.
    Records::Instance().beginRun(tp, user().BestScore);
    m_queue.prepare(tp);  // also rewinds the read position
    SceneManager::Instance().LoadSceneAsync("MainView");
}

// The argument is ignored; the game type stays the one initGame() stored.
void GameManager::startGame(int) {
    m_isGameStart = true;
    Records::Instance().startClock(zel::time().time);
    AudioManager::PlayBGM(kRunMusic);
}

// Keeps points and gems, so the run goes on from its old totals. Setting m_isGameStart again lets
// the revived run be booked once more when it ends.
void GameManager::reStartGame() {
    m_isGameStart = true;
    m_isGameReStart = true;
    Records& records = Records::Instance();
    records.addRevive();
    records.startClock(zel::time().time);
    if (RunScreen* view = m_MainView.get()) {
        view->wudi(2);
        view->reStartGame();
    }
    AudioManager::PlayBGM(kRunMusic);
}

// The music stops even on a repeated call, but the flag is cleared before anything is booked, so a
// second contact in the same step cannot book twice. The batch lives to the end of the function
// and so also spans the run screen's endGame().
void GameManager::endGame(bool isWin) {
    AudioManager::StopBGM();
    if (!m_isGameStart) return;
    m_isGameStart = false;
    // The fail panel may sit for minutes before the player leaves the scene,
    // and a killed game must not lose the run it has just booked, nor the
    // level-up the panel books as it opens.
    Profile::Batch booking;
    Profile::bookRun(runResult(isWin));
    // Before the run screen shows the fail panel, which asks whether the run beat the best.
    Records::Instance().bookRun(m_gamePoints, m_gameScore, isWin, zel::time().time);
    if (RunScreen* view = m_MainView.get()) view->endGame(isWin);
}

// Needs no batch, because the run screen is not called and so books nothing of its own.
void GameManager::quitGame() {
    AudioManager::StopBGM();
    if (!m_isGameStart) return;
    m_isGameStart = false;
    // Leaving is never a win, even on a level's last stretch.
    Profile::bookRun(runResult(false));
    Records::Instance().bookRun(m_gamePoints, m_gameScore, false, zel::time().time);
}

// Points are the total over all revives. A run of 30 points, revived and then 12 more, gives
// points 42 and pointsAfterRevive 12, which lets the profile tell the new part from what the first
// crash booked.
Profile::RunResult GameManager::runResult(bool isWin) const {
    Profile::RunResult r;
    r.gameTp = m_gameTp;
    r.points = m_gamePoints;
    r.gems = m_gameScore;
    r.revived = m_isGameReStart;
    r.pointsAfterRevive = m_gamesavePoints;
    r.won = isWin;
    return r;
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

bool GameManager::addCoin(int addVal) { return Profile::addGems(addVal); }

void GameManager::addLvExp(int exp) { Profile::addExperience(exp); }

bool GameManager::buyRoadSkin(int ind) {
    switch (Profile::buyTube(ind, kRoadSkinPrice)) {
        case Profile::Buy::Bought:
        case Profile::Buy::Owned: return true;
        case Profile::Buy::TooFewGems:
        case Profile::Buy::NoSuchSkin: return false;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when Buy gains a new result.
    return false;
}

bool GameManager::OnPause() { return Profile::flush(); }

// The world is looked up at each draw, not stored, so the numbers come from the world current at
// that moment; without one the draw is 0. The queue decides when to call for a draw or a new
// colour.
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
