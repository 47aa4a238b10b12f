/*
 * Turns one item's group and number, m_tp and m_ind, into what its tile shows, reading the profile
 * and writing nothing to it. changeBallView() works out the states for the group first and then
 * applies both their on and off sides, so a repeated call also clears marks that no longer hold.
 */
#include "screens/shop/ShopItemView.h"

#include <string>

#include "run/GameManager.h"

namespace {

constexpr const char* kPicturePrefix = "Texture/Ui/shop/";
constexpr int32_t kGroupBPictureOffset = 1000;

void show(zel::GameObject* obj, bool on) {
    if (obj) obj->set_active(on);
}

// A number outside the flags, negative or past the end, counts as not owned.
template <class Flags>
bool owned(const Flags& flags, int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < flags.size() && flags[n] != 0;
}

}  // namespace

void ShopItemView::changeBallView() {
    const UserInfo& u = GameManager::Instance().user();
    // Item 0 is the random choice for group A and the tubes; group B starts at 1.
    const bool random = m_ind == 0 && m_tp != kBallsB;
    zel::Image* picture = m_ballView.get();
    show(picture ? picture->game_object() : nullptr, !random);
    show(m_randomBg.get(), random);

    bool locked = false;
    bool forSale = false;
    bool selected = false;
    std::string sprite;
    switch (m_tp) {
        case kBallsA:
            locked = !owned(u.BallABuyTp, m_ind);
            selected = u.BallTp == 1 && u.RBallInd == m_ind;
            sprite = "Ball" + std::to_string(m_ind);
            break;
        case kBallsB:
            locked = !owned(u.BallBBuyTp, m_ind);
            selected = u.BallTp == 2 && u.RBallInd == m_ind;
            // Ball 3 of group B loads "Ball1003", apart from "Ball3" of group A.
            sprite = "Ball" + std::to_string(m_ind + kGroupBPictureOffset);
            break;
        case kTubes:
            forSale = !owned(u.BallCBuyTp, m_ind);
            selected = u.RTunnelInd == m_ind;
            sprite = "Tube" + std::to_string(m_ind);
            break;
        default:
            break;
    }
    // A missing picture leaves the template's own.
    if (picture && !random && !sprite.empty()) picture->load_sprite(kPicturePrefix + sprite);
    if (zel::Image* overlay = m_jinduView.get()) overlay->set_fill_amount(locked ? 1.0f : 0.0f);
    show(m_costBg.get(), forSale);
    show(m_checkLogo.get(), selected);
}
