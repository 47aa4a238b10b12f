#pragma once
// The pictures of the shop and the level select, drawn by code and
// registered in the resource store by path: the tab buttons and their word
// labels in both states, the items' frames and marks, the won frame, the
// buy button's two states and the pages' buttons. The skins' own pictures
// are the balls' and tubes' (content/procedural/Icons.h).
#include <memory>
#include <string>

#include "platform/ui/sprite.h"

namespace shop_art {

// Paths the shop and the level select ask for by name.
inline constexpr const char* kShopTabOn = "Texture/Ui/menu/bg_2";
inline constexpr const char* kShopTabOff = "Texture/Ui/menu/bg_3";
inline constexpr const char* kLevelTabOn = "Texture/Ui/menu/bg_4";
inline constexpr const char* kLevelTabOff = "Texture/Ui/menu/bg_5";
inline constexpr const char* kBallsLabelOn = "Texture/Ui/menu/ziti_1";
inline constexpr const char* kBallsLabelOff = "Texture/Ui/menu/ziti_2";
inline constexpr const char* kTubesLabelOn = "Texture/Ui/menu/ziti_3";
inline constexpr const char* kTubesLabelOff = "Texture/Ui/menu/ziti_3_3";
inline constexpr const char* kLevelsLabelOn = "Texture/Ui/menu/ziti_4";
inline constexpr const char* kLevelsLabelOff = "Texture/Ui/menu/ziti_4_4";
inline constexpr const char* kTrialsLabelOn = "Texture/Ui/menu/ziti_5";
inline constexpr const char* kTrialsLabelOff = "Texture/Ui/menu/ziti_5_5";
inline constexpr const char* kWonFrame = "Texture/Ui/menu/frame_5";
inline constexpr const char* kBuyButton = "Texture/Ui/menu/ui_anniu_zhuans";
inline constexpr const char* kBuyButtonShort = "Texture/Ui/menu/ui_anniu_zhuans_2";

// The templates' own pictures.
inline constexpr const char* kItemFrame = "Texture/Ui/shop/item_frame";
inline constexpr const char* kRandom = "Texture/Ui/shop/random";
inline constexpr const char* kLock = "Texture/Ui/shop/lock";
inline constexpr const char* kCheck = "Texture/Ui/shop/check";
inline constexpr const char* kPriceTag = "Texture/Ui/shop/price";
inline constexpr const char* kLevelFrame = "Texture/Ui/shop/level_frame";
inline constexpr const char* kWonMark = "Texture/Ui/shop/won_mark";
inline constexpr const char* kBackButton = "Texture/Ui/shop/back";
inline constexpr const char* kCloseButton = "Texture/Ui/shop/close";
inline constexpr const char* kOkButton = "Texture/Ui/shop/ok";
inline constexpr const char* kModelStage = "Texture/Ui/shop/model_stage";

// Every picture above, for painting them ahead of time.
inline constexpr const char* kAllPictures[] = {
    kShopTabOn,     kShopTabOff,     kLevelTabOn,    kLevelTabOff,    kBallsLabelOn,  kBallsLabelOff,
    kTubesLabelOn,  kTubesLabelOff,  kLevelsLabelOn, kLevelsLabelOff, kTrialsLabelOn, kTrialsLabelOff,
    kWonFrame,      kBuyButton,      kBuyButtonShort, kItemFrame,     kRandom,        kLock,
    kCheck,         kPriceTag,       kLevelFrame,    kWonMark,        kBackButton,    kCloseButton,
    kOkButton,      kModelStage,
};

// Registers every picture above; calling it again changes nothing.
void Register();

// The sprite at path (registering the pictures first), or null.
std::shared_ptr<zel::Sprite> Load(const std::string& path);

}  // namespace shop_art
