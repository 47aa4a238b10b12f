#pragma once
// One token of a level script.
#include <cstdint>

struct MissionData {
    // Segment id: "Prefab/Game/Tunnel_" + tunId; -1 is the finish segment, 0 the plain one.
    std::int32_t tunId = 0;
    // Extra turn of the segment's trap about the tube axis, in degrees.
    std::int32_t rtoVal = 0;
    // Trap motion variant: 0 = still, 1..7 = script letters a..g.
    std::int32_t rtoInd = 0;

    constexpr MissionData() = default;
    constexpr explicit MissionData(std::int32_t id) : tunId(id) {}
    constexpr MissionData(std::int32_t id, std::int32_t val) : tunId(id), rtoVal(val) {}
    constexpr MissionData(std::int32_t id, std::int32_t val, std::int32_t ind)
        : tunId(id), rtoVal(val), rtoInd(ind) {}

    friend constexpr bool operator==(const MissionData&, const MissionData&) = default;
};
