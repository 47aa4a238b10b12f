#include "run/LevelScriptQueue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "run/AppConst.h"

namespace {
constexpr int kChunkChoices = static_cast<int>(AppConst::kChunkScriptCount) - 1;
}

int LevelScriptQueue::chunkFor(float r) {
    if (!(r >= 0.0f)) r = 0.0f;  // also catches NaN
    const float scaled = std::floor(r * static_cast<float>(kChunkChoices));
    if (scaled >= static_cast<float>(kChunkChoices)) return kChunkChoices;
    return 1 + static_cast<int>(scaled);
}

void LevelScriptQueue::prepare(int tp) {
    m_gameType = tp;
    m_missionInd = 0;
    if (tp == 0) {
        // Chunk 0 has a single token, so the endless queue starts empty and the
        // first request draws a chunk at once.
        fillFromChunk(0);
        return;
    }
    m_missionDatas.clear();
    const auto& levels = AppConst::m_missonDatas;
    if (levels.empty()) {
        zel::log::error("level scripts are not parsed; level " + std::to_string(tp) + " has only its finish");
    } else {
        const std::size_t last = levels.size() - 1;
        const std::size_t index = tp < 0 ? last : std::min(static_cast<std::size_t>(tp), last);
        const auto& script = levels[index].m_list;
        m_missionDatas.assign(script.begin(), script.end());
    }
    m_missionDatas.emplace_back(kEndTunId, 0, 0);
}

void LevelScriptQueue::fillFromChunk(int chunk) {
    m_relDatas.clear();
    const auto& chunks = AppConst::m_missonRelADatas;
    if (chunk < 0 || static_cast<std::size_t>(chunk) >= chunks.size()) return;
    const auto& tokens = chunks[static_cast<std::size_t>(chunk)].m_list;
    if (tokens.size() > 1) m_relDatas.assign(tokens.begin() + 1, tokens.end());
}

MissionData LevelScriptQueue::next(const Draw& draw, const std::function<void()>& onRefill) {
    if (m_gameType != 0) {
        if (m_missionInd < m_missionDatas.size()) return m_missionDatas[m_missionInd++];
        return MissionData();
    }
    if (m_missionInd < m_relDatas.size()) return m_relDatas[m_missionInd++];

    m_missionInd = 0;
    const int chunk = chunkFor(draw ? draw() : 0.0f);
    fillFromChunk(chunk);
    MissionData result;
    if (m_relDatas.empty()) {
        // A chunk of one token (or tables never parsed) would leave nothing to
        // hand out; a plain segment keeps the run going.
        zel::log::error("endless chunk " + std::to_string(chunk) + " gives no tokens");
    } else {
        result = m_relDatas[m_missionInd++];
    }
    if (onRefill) onRefill();
    return result;
}
