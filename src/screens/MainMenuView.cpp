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

// Placeholders until the menu scene is authored; the pages and the preview do
// not exist yet, so there is nothing for these to act on.
void MainMenuView::clickStartGame() { GameManager::Instance().initGame(0); }
void MainMenuView::clickMisson() { m_showPage = 1; }
void MainMenuView::clickShop() {}
void MainMenuView::clickSysSet() {}
void MainMenuView::changeTunnel(int) {}
void MainMenuView::flushTunnel() {}
void MainMenuView::changeBallObj(int) {}
void MainMenuView::addTunnel(int) {}
