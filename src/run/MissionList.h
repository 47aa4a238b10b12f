#pragma once
// One parsed level script, tokens in script order.
#include <vector>

#include "run/MissionData.h"

struct MissionList {
    std::vector<MissionData> m_list;
};
