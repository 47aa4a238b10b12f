#include "screens/shop/SkinInfoView.h"

#include "screens/widgets/ToastView.h"

#include <string>

#include "ads/AdControl.h"
#include "engine/ResourcesLoad.h"
#include "run/GameManager.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/PageHide.h"

void SkinInfoView::showView() {
    const int64_t gold = GameManager::Instance().user().Gold;
    if (m_jinduTxt) m_jinduTxt->set_text(std::to_string(gold) + " / " + std::to_string(kPrice));
    // A balance of 499 gets the grey picture, 500 the normal one. The picture does not block the
    // click; buyRoadSkin() decides whether the purchase goes through.
    if (m_buyImage)
        m_buyImage->set_sprite(ResourcesLoad::Load<zel::Sprite>(gold < kPrice ? "Texture/Ui/menu/ui_anniu_zhuans_2"
                                                                              : "Texture/Ui/menu/ui_anniu_zhuans"));
    if (m_skinView) m_skinView->set_sprite(ResourcesLoad::Load<zel::Sprite>("Texture/Ui/shop/Tube" + std::to_string(m_ballInd)));
}

void SkinInfoView::clickBuy() {
    GameManager& gm = GameManager::Instance();
    // On disk once the call returns, so a game killed now neither loses the
    // tube nor gets the gems back.
    if (!gm.buyRoadSkin(m_ballInd)) {
        // A grey button that answers nothing reads as broken: say why.
        const zel::RectTransform* near = m_buyImage ? m_buyImage->rect_transform() : nullptr;
        if (gm.user().Gold < GameManager::kRoadSkinPrice) ToastView::Show(kNotEnoughGems, near);
        return;
    }
    PageHide::Close(*game_object());
    if (ShopView* shop = m_shopView.get()) shop->reflushItemBuyTp(3, m_ballInd);
    AdControl::Instance().ShowAd("4", [] {}, [] {});
}
