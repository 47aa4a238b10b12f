#pragma once
// The unlock condition of one ball skin: a kind and the target it is measured against.
#include <cstdint>

// Kind k is also the index of its counter in UserInfo.AchieveInfos. Each kind is
// named after the AchieveManager operation that advances its counter; addPlayOnce
// advances both 11 and 12.
enum class AchieveKind : std::int64_t {
    None = 0,           // owned from the start
    GetPoints = 1,      // best points of one endless run       >= m_nval
    RunMission = 2,     // different levels won                 >= m_num
    SeeAd = 3,          // rewarded videos completed            >= m_nval
    GetDiamond = 4,     // most gems paid out by one endless run >= m_nval
    BreakScMax = 5,     // endless runs that beat the best score >= m_num
    DieSco = 6,         // points of the last endless run        == m_nval
    SaveGetSco = 7,     // points made after a revive, summed    >= m_nval
    CostDiamond = 8,    // gems spent, summed                    >= m_nval
    RollGift = 9,       // prize wheel spins                     >= m_num
    GetPointsNon = 10,  // best points of a run without a gem    >= m_nval
    PlayOnceA = 11,     // runs played                           >= m_num
    PlayOnceB = 12,     // runs played (same counter value as 11) >= m_num
};

inline constexpr int kAchieveKindCount = 13;  // counters 0..12; counter 0 is unused

struct AchieveData {
    std::int64_t m_condInd = 0;
    std::int64_t m_nval = 0;
    std::int64_t m_num = 0;

    constexpr AchieveData() = default;
    constexpr AchieveData(std::int64_t sc, std::int64_t sn, std::int64_t sm)
        : m_condInd(sc), m_nval(sn), m_num(sm) {}

    // True for the kinds whose target is m_num (2, 5, 9, 11, 12).
    static constexpr bool readsNum(std::int64_t kind) {
        return kind == 2 || kind == 5 || kind == 9 || kind == 11 || kind == 12;
    }
    static constexpr bool isKnownKind(std::int64_t kind) { return kind >= 1 && kind <= 12; }

    [[nodiscard]] constexpr AchieveKind kind() const {
        return isKnownKind(m_condInd) ? static_cast<AchieveKind>(m_condInd) : AchieveKind::None;
    }
    // The field this row's kind is compared with; 0 for a row without a condition.
    [[nodiscard]] constexpr std::int64_t target() const {
        if (!isKnownKind(m_condInd)) return 0;
        return readsNum(m_condInd) ? m_num : m_nval;
    }

    friend constexpr bool operator==(const AchieveData&, const AchieveData&) = default;
};
