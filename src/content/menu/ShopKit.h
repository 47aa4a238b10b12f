#pragma once
// What the shop's and the level select's builders share: their colours and
// sizes, the layer their objects live on, and the templates of their grids.
#include "platform/math.h"
#include "platform/object.h"

namespace shop_kit {

inline const zel::Color kCardColor = zel::Color::rgb255(36, 44, 72);
inline const zel::Color kMaskColor{0, 0, 0, 0.7f};
inline const zel::Color kGold = zel::Color::rgb255(255, 214, 90);

inline constexpr float kShopCell = 118;
inline constexpr float kLevelCell = 106;
inline constexpr float kCellSpacing = 16;

// Puts the object and everything under it on the layer "UI", which the
// main camera keeps drawing while a page is up.
void SetUiLayer(zel::GameObject* obj);

// Registers the pictures and the two item templates; calling it again changes nothing.
void RegisterShopContent();

// Paints the pictures of the shop (every skin's, its own) ahead of time, one
// a frame, on a component added to host: the loading screen and the menu
// carry it, so the shop opens without a pause. They are held until
// ReleaseShopPictures(): a scene that never shows the shop (the run) lets
// them go, and the menu paints them again once it is back.
void AddShopPictureWarmup(zel::GameObject* host);
void ReleaseShopPictures();
// How many painted pictures are held, for tests.
size_t ShopPicturesHeld();

}  // namespace shop_kit
