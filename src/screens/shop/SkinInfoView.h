#pragma once
// The purchase panel of a tube that is not owned yet: the tube's picture,
// the gem balance against the price, and the buy button, greyed while the
// balance is short.
#include <cstdint>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopView;

class SkinInfoView : public zel::Component {
public:
    static constexpr int32_t kPrice = 500;
    // What a tap on the grey button says (the panel's only words of its own).
    static constexpr const char* kNotEnoughGems = "Not enough gems";

    zel::Ref<zel::Image> m_buyImage;
    zel::Ref<zel::Image> m_skinView;
    int32_t m_ballInd = 1;  // the tube offered
    zel::Ref<zel::Text> m_jinduTxt;
    zel::Ref<ShopView> m_shopView;

    void showView();
    // Buys tube m_ballInd; with too few gems nothing changes, the panel stays
    // and a toast by the button says "Not enough gems".
    void clickBuy();
};
