#include "screens/levels/MissonItemView.h"

#include <string>

#include "engine/ResourcesLoad.h"
#include "platform/world.h"
#include "run/GameManager.h"

void MissonItemView::start() {
    if (m_txt) m_txt->set_text(std::to_string(m_ind));
    // Both tabs' buttons read the levels' own pass flags.
    const auto& passed = GameManager::Instance().user().ChaPass;
    const bool won = m_ind >= 0 && static_cast<size_t>(m_ind) < passed.size() && passed[m_ind] == 1;
    if (zel::Image* mark = m_selectSp.get()) mark->game_object()->set_active(won);
    if (won)
        if (auto* background = game_object()->get_component<zel::Image>())
            background->set_sprite(ResourcesLoad::Load<zel::Sprite>(kWonFrame));
}

void MissonItemView::ClickStart() {
    // Any level already on its way (this button's or another's) keeps the
    // tap from starting a second one before the scene changes.
    if (m_isClick || !world().pending_scene().empty()) return;
    m_isClick = true;
    GameManager::Instance().initGame(m_ind);
}
