#pragma once
// The run's compiled-in tables: level and endless chunk scripts, their parsed
// forms, the colour tables and the ball unlock conditions.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "progress/BallRelock.h"
#include "run/MissionList.h"

class AppConst {
public:
    static constexpr std::size_t kLevelScriptCount = 51;   // index 0 is a filler, 1..50 the levels
    static constexpr std::size_t kChunkScriptCount = 31;   // index 0 starts a run, 1..30 are drawn
    static constexpr std::size_t kBgColorCount = 21;       // tube skins 1..20
    static constexpr std::size_t kBallSkinSlots = ::kBallSkinSlots;  // ball skins 1..51

    // Camera background per tube skin.
    static const std::array<zel::Color, kBgColorCount> m_bgColors;
    // Unlock condition per ball skin; rows 0 and 1 need nothing. The
    // achievements own the table (progress/BallRelock.h).
    static constexpr const std::array<AchieveData, kBallSkinSlots>& m_ballRelock = kBallRelock;
    // Start colour of the ball's trail per ball skin.
    static const std::array<zel::Color, kBallSkinSlots> m_runEfColors;

    static const std::array<std::string_view, kLevelScriptCount> m_misStr;
    static const std::array<std::string_view, kChunkScriptCount> m_misRel_a;

    // Filled by LevelScript::parseAllScripts at start-up, index for index with
    // m_misStr and m_misRel_a; empty before that and read-only after it.
    static std::vector<MissionList> m_missonDatas;
    static std::vector<MissionList> m_missonRelADatas;

    AppConst() = delete;
};
