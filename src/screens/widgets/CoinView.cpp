/*
 * Keeps a label equal to the profile's gold: start() draws it once and then subscribes Reflush()
 * to the bus, and on_destroy() unsubscribes, because the handler is bound to this object.
 */
#include "screens/widgets/CoinView.h"

#include <string>

#include "engine/EventsMgr.h"
#include "run/GameManager.h"

void CoinView::start() {
    Reflush({});
    InitEventListener();
}

void CoinView::on_destroy() { RemoveEventListener(); }

void CoinView::Reflush(const std::any&) {
    if (zel::Text* txt = m_Txt.get()) txt->set_text(std::to_string(GameManager::Instance().user().Gold));
}

void CoinView::InitEventListener() {
    // The flag keeps a repeated call from attaching the handler twice.
    if (m_listening) return;
    EventsMgr::Instance().AttachEvent(EventKeys::Coin_Reflush, CommonEvent(this, &CoinView::Reflush));
    m_listening = true;
}

void CoinView::RemoveEventListener() {
    if (!m_listening) return;
    EventsMgr::Instance().DetachEvent(EventKeys::Coin_Reflush, CommonEvent(this, &CoinView::Reflush));
    m_listening = false;
}
