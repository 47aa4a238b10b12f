#pragma once
// The token supply of the game in progress: the track builder asks for one token
// per scripted segment. Levels play their script and then the finish; the endless
// run strings random chunks together for as long as it lasts.
#include <cstdint>
#include <functional>
#include <vector>

#include "run/MissionData.h"

class LevelScriptQueue {
public:
    // A uniform draw from [0, 1].
    using Draw = std::function<float()>;

    static constexpr std::int32_t kEndTunId = -1;

    // Prepares the queue of game type tp (0 = endless, n >= 1 = level n) and
    // rewinds the read position. Reads the parsed tables of AppConst, so the
    // scripts must have been parsed; a game type past the table, or below 0, plays
    // the last level.
    void prepare(int tp);

    // The next token. In endless mode a used-up queue is refilled from a random
    // chunk 1..30 (without its first token) and onRefill runs once the token is
    // taken. A level past its end, or an endless refill that finds nothing to
    // hand out, yields a plain segment (0, 0, 0).
    MissionData next(const Draw& draw, const std::function<void()>& onRefill = {});

    [[nodiscard]] int gameType() const { return m_gameType; }
    [[nodiscard]] const std::vector<MissionData>& missionDatas() const { return m_missionDatas; }
    [[nodiscard]] const std::vector<MissionData>& relDatas() const { return m_relDatas; }
    [[nodiscard]] std::size_t missionInd() const { return m_missionInd; }

    // The chunk a draw r picks: 1 + floor(r * 30), kept within 1..30.
    [[nodiscard]] static int chunkFor(float r);

private:
    void fillFromChunk(int chunk);

    int m_gameType = 0;
    std::vector<MissionData> m_missionDatas;  // level mode
    std::vector<MissionData> m_relDatas;      // endless mode
    std::size_t m_missionInd = 0;
};
