#pragma once
// The unlock condition of every ball skin. The achievements read it to open
// skins and to word the shop's conditions; AppConst shows it to the run as
// AppConst::m_ballRelock.
#include <array>
#include <cstddef>

#include "progress/AchieveData.h"

inline constexpr std::size_t kBallSkinSlots = 52;  // ball skins 1..51

// Rows 0 and 1 need nothing.
extern const std::array<AchieveData, kBallSkinSlots> kBallRelock;
