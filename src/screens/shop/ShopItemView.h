#pragma once
// One item of the shop's grid (the template "Prefab/Shop/shopItem"): the
// skin's picture or the picture of the random choice, the locked overlay,
// the selection mark and the price tag, all drawn from the live profile.
//
// The template sets the references; any may be null and is then skipped.
#include <cstdint>

#include "platform/object.h"
#include "platform/ui/image.h"

class ShopItemView : public zel::Component {
public:
    static constexpr int32_t kBallsA = 1;  // group A balls, items 0..51
    static constexpr int32_t kBallsB = 2;  // group B balls, items 1..15
    static constexpr int32_t kTubes = 3;   // tubes, items 0..20

    zel::Ref<zel::Image> m_ballView;     // the skin picture
    zel::Ref<zel::Image> m_jinduView;    // the locked overlay, shown through its fill
    zel::Ref<zel::GameObject> m_checkLogo;
    zel::Ref<zel::GameObject> m_costBg;
    zel::Ref<zel::GameObject> m_randomBg;
    int32_t m_tp = kBallsA;
    int32_t m_ind = 0;

    void start() override { changeBallView(); }

    // Draws the item from the profile.
    void changeBallView();
};
