#pragma once
// The object names of the shop and level-select pages: a stable surface for
// tests and scripted scenarios.
namespace shop_names {

inline constexpr const char* kShop = "Shop";
inline constexpr const char* kLevels = "Levels";
inline constexpr const char* kCard = "Card";  // each page's and panel's card, under its mask
inline constexpr const char* kTabA = "TabA";
inline constexpr const char* kTabB = "TabB";
inline constexpr const char* kTabC = "TabC";
inline constexpr const char* kTab1 = "Tab1";
inline constexpr const char* kTab2 = "Tab2";
inline constexpr const char* kTabLabel = "Label";
inline constexpr const char* kTabWord = "Word";     // the tab's word, on its label plate
inline constexpr const char* kButtonWord = "Word";  // the word on a painted button face
inline constexpr const char* kCount = "Count";
inline constexpr const char* kProgress = "Progress";
inline constexpr const char* kScroll = "Scroll";
inline constexpr const char* kGrid = "Items";
inline constexpr const char* kItemPrefix = "Item_";  // + the skin or level number
inline constexpr const char* kBack = "Back";
inline constexpr const char* kGems = "Gems";  // the shop's gem balance

inline constexpr const char* kBallInfo = "BallInfo";
inline constexpr const char* kStage = "Stage";  // the disc the model turns on
inline constexpr const char* kModelHolder = "Model";
inline constexpr const char* kCondition = "Condition";
inline constexpr const char* kConditionProgress = "Progress";
inline constexpr const char* kSure = "Sure";

inline constexpr const char* kSkinInfo = "SkinInfo";
inline constexpr const char* kTube = "Tube";
inline constexpr const char* kBalance = "Balance";
inline constexpr const char* kBuy = "Buy";
inline constexpr const char* kClose = "Close";

// The item templates' parts.
inline constexpr const char* kItemPicture = "Picture";
inline constexpr const char* kItemRandom = "Random";
inline constexpr const char* kItemLock = "Lock";
inline constexpr const char* kItemCheck = "Check";
inline constexpr const char* kItemPrice = "Price";
inline constexpr const char* kLevelNumber = "Number";
inline constexpr const char* kLevelWon = "Won";

inline constexpr const char* kShopItemPrefab = "Prefab/Shop/shopItem";
inline constexpr const char* kLevelItemPrefab = "Prefab/Shop/missonItem";

}  // namespace shop_names
