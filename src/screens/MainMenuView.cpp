#include "screens/MainMenuView.h"

#include "engine/AudioManager.h"
#include "run/GameManager.h"

void MainMenuView::on_enable() { GameManager::Instance(); }

void MainMenuView::start() {
    UserInfo& user = GameManager::Instance().user();
    user.m_RandBallInd = 0;
    user.m_RandTunnlInd = 0;
    AudioManager::m_isStop = !user.SoundState;
}

void MainMenuView::on_disable() {
    if (GameManager::Exists()) GameManager::Instance().OnPause();
}
