#pragma once
// The level-script format: tokens joined by "-", each "id", "id" + letter, or
// "id(angle)" with an optional letter, the letters a..g naming trap motions 1..7.
#include <string_view>
#include <vector>

#include "run/MissionData.h"

namespace LevelScript {

// The text that starts the error line of every token that does not parse.
inline constexpr std::string_view kErrorPrefix = "关卡脚本错误 ";

// Parses one script. A piece that does not parse is skipped and logged as
// kErrorPrefix + its 0-based position + " " + the whole script (a script over
// 200 bytes: the piece and a little around it); past 20 such lines a script
// logs one count of its bad pieces instead. The rest of the script still
// counts, so the list may be shorter than the pieces, or empty.
[[nodiscard]] std::vector<MissionData> parse(std::string_view script);

// Parses every level and chunk script of AppConst into m_missonDatas and
// m_missonRelADatas, index for index. Replaces whatever they held, so a second
// start-up in the same process does not double the tables.
void parseAllScripts();

}  // namespace LevelScript
