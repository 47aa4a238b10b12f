#include "run/LevelScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/log.h"
#include "run/AppConst.h"

namespace LevelScript {
namespace {

constexpr std::string_view kLetters = "abcdefg";
constexpr std::size_t kWholeScriptBytes = 200;
constexpr std::size_t kContextBytes = 24;
constexpr std::size_t kPieceBytes = 64;
constexpr std::size_t kMaxErrorLines = 20;

// The text before the first occurrence of sep; the whole text when there is none.
std::string_view firstPart(std::string_view text, char sep) {
    return text.substr(0, text.find(sep));
}

// A signed 32-bit decimal and nothing else: no blanks, no "+", no trailing text.
std::optional<std::int32_t> parseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

std::int32_t letterNumber(std::string_view text) {
    if (text.size() != 1) return 0;
    const auto at = kLetters.find(text.front());
    return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at) + 1;
}

std::optional<MissionData> parsePiece(std::string_view piece) {
    const auto paren = piece.find('(');
    if (paren == std::string_view::npos) {
        // The letters are tried in order a..g; the first one the piece ends with
        // cuts the piece at its first occurrence, so "2a0a" is id 2 with trap a.
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            if (!piece.ends_with(kLetters[i])) continue;
            const auto id = parseInt(firstPart(piece, kLetters[i]));
            if (!id) return std::nullopt;
            return MissionData(*id, 0, static_cast<std::int32_t>(i) + 1);
        }
        const auto id = parseInt(piece);
        if (!id) return std::nullopt;
        return MissionData(*id);
    }
    const auto id = parseInt(piece.substr(0, paren));
    if (!id) return std::nullopt;
    // Only the text up to the next "(" belongs to the angle; later groups are ignored.
    const std::string_view second = firstPart(piece.substr(paren + 1), '(');
    const auto close = second.find(')');
    const auto angle = parseInt(second.substr(0, close));
    if (!angle) return std::nullopt;
    std::int32_t ind = 0;
    if (close != std::string_view::npos) ind = letterNumber(firstPart(second.substr(close + 1), ')'));
    return MissionData(*id, *angle, ind);
}

// The whole script while it is short, which every shipped one is; else the
// bad piece with a little on either side, so a huge damaged script cannot
// turn each of its pieces into a copy of itself in the log.
std::string excerpt(std::string_view script, std::size_t at, std::size_t length) {
    if (script.size() <= kWholeScriptBytes) return std::string(script);
    const std::size_t from = at > kContextBytes ? at - kContextBytes : 0;
    const std::size_t to = std::min(script.size(), at + std::min(length, kPieceBytes) + kContextBytes);
    std::string out = from > 0 ? "..." : "";
    out += script.substr(from, to - from);
    if (to < script.size()) out += "...";
    return out;
}

void parseInto(std::vector<MissionList>& out, const auto& scripts) {
    out.clear();
    out.reserve(scripts.size());
    for (const std::string_view script : scripts) out.push_back(MissionList{parse(script)});
}

}  // namespace

std::vector<MissionData> parse(std::string_view script) {
    std::vector<MissionData> tokens;
    std::size_t bad = 0;
    std::size_t position = 0;
    std::size_t start = 0;
    while (true) {
        const auto end = script.find('-', start);
        const std::string_view piece = script.substr(start, end == std::string_view::npos ? end : end - start);
        if (auto token = parsePiece(piece)) {
            tokens.push_back(*token);
        } else if (++bad <= kMaxErrorLines) {
            std::string line(kErrorPrefix);
            line += std::to_string(position);
            line += ' ';
            line += excerpt(script, start, piece.size());
            zel::log::error(line);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++position;
    }
    if (bad > kMaxErrorLines)
        zel::log::error(std::string(kErrorPrefix) + std::to_string(bad) + " bad pieces in all, the first " +
                        std::to_string(kMaxErrorLines) + " shown");
    return tokens;
}

void parseAllScripts() {
    parseInto(AppConst::m_missonDatas, AppConst::m_misStr);
    parseInto(AppConst::m_missonRelADatas, AppConst::m_misRel_a);
}

}  // namespace LevelScript
