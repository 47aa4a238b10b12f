#pragma once
// What the full-screen grid pages (the skin shop, the level select) do alike.
#include "engine/ResourcesLoad.h"
#include "platform/object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// While a full-screen page shows, the main camera draws only the UI layer, so
// the scene behind it costs nothing; false gives it every layer back.
void DrawOnlyUi(bool only);
// Empties the grid at once: the old items are hidden and unparented now, so
// nothing finds or lays them out in the frames until their destruction; the
// scroll view it is in goes back to its start (the top of the grid).
void ClearGrid(zel::GameObject* grid);
// A fresh item from prefab under grid, named "Item_<n>"; null when the
// prefab makes nothing.
zel::GameObject* AddGridItem(const PrefabAsset& prefab, zel::GameObject* grid, int n);
// "count / total" on text and the share on bar; either may be missing.
void ShowGridCount(zel::Text* text, zel::Slider* bar, int count, int total);
