#pragma once
// The shop's and the fail panel's pictures of the balls, in the resource
// store at icons::kShopBallPrefix + n (see content/procedural/Icons.h).
void RegisterBallIcons();
