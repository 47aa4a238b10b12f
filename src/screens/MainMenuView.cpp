#include "screens/MainMenuView.h"

#include "run/GameManager.h"

void MainMenuView::on_enable() { GameManager::Instance(); }

void MainMenuView::on_disable() {
    if (GameManager::Exists()) GameManager::Instance().OnPause();
}
