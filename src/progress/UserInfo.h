#pragma once
// The player profile: everything the game remembers between launches. One
// live instance per process, held by SaveDataManager; everything outside the
// progress layer reads it and changes it only through the Profile door
// (progress/Profile.h), which says when each change reaches disk. The member
// order is the member order of the saved JSON.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zel {
class Random;
}

class UserInfo {
public:
    // Array lengths are part of the saved format: every reader indexes with
    // these bounds, so loading always yields exactly these lengths.
    static constexpr std::size_t kAchieveNumLen = 21;
    static constexpr std::size_t kBallABuyTpLen = 53;
    static constexpr std::size_t kBallBBuyTpLen = 16;
    static constexpr std::size_t kBallCBuyTpLen = 21;
    static constexpr std::size_t kAchieveInfosLen = 13;
    static constexpr std::size_t kChaPassLen = 51;
    static constexpr std::size_t kThmPassLen = 21;

    static constexpr int32_t kBallSkinMax = 51;    // ball skins 1..51, 0 = random
    static constexpr int32_t kTunnelSkinMax = 20;  // tube skins 1..20, 0 = random

    bool YaoState = true;    // vibration on
    bool SoundState = true;  // sound on
    int64_t Gold = 0;        // gem balance; only Profile::addGems (GameManager.addCoin) changes it
    int32_t BestScore = 0;
    int32_t BallTp = 1;      // ball group of the selection: 1 = A, 2 = B
    int32_t RBallInd = 1;    // selected ball skin, 0 = random
    int32_t RTunnelInd = 1;  // selected tube skin, 0 = random
    int32_t Lv = 1;
    int32_t LvExp = 0;
    int32_t LvExpMax = 100;
    // The draws of a menu visit: remembered by the readers BallInd() and
    // TunnelInd(), so a profile only read still draws once per visit.
    mutable int32_t m_RandBallInd = 0;   // the random ball drawn this menu visit, 0 = none yet
    mutable int32_t m_RandTunnlInd = 0;  // the random tube drawn this menu visit, 0 = none yet
    std::array<int64_t, kAchieveNumLen> AchieveNum{};
    std::array<int32_t, kBallABuyTpLen> BallABuyTp{1, 1};  // owned group-A balls
    std::array<int32_t, kBallBBuyTpLen> BallBBuyTp{};       // owned group-B balls
    std::array<int32_t, kBallCBuyTpLen> BallCBuyTp{1, 1};  // owned tubes
    std::array<int64_t, kAchieveInfosLen> AchieveInfos{};   // counter per condition kind 1..12
    std::array<int32_t, kChaPassLen> ChaPass{1};            // level n passed
    std::array<int32_t, kThmPassLen> ThmPass{1};  // a second (theme) table of pass flags; nothing sets it

    // The ball skin in effect: the selection, else this visit's random pick,
    // else a fresh draw among the owned balls 1..51 (kept in m_RandBallInd).
    int32_t BallInd() const;
    int32_t BallInd(zel::Random& rng) const;
    void BallInd(int32_t ind) { RBallInd = ind; }
    // The same over RTunnelInd, m_RandTunnlInd and the owned tubes 1..20.
    int32_t TunnelInd() const;
    int32_t TunnelInd(zel::Random& rng) const;
    void TunnelInd(int32_t ind) { RTunnelInd = ind; }

    // The draws of BallInd() and TunnelInd() come from this source; nullptr
    // (the default) uses a private source seeded at start. The host may point
    // it at the world's seeded source so headless runs repeat exactly.
    static void SetRandomSource(zel::Random* rng);

    // The profile as the saved JSON object, members in declaration order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // What loading had to mend. `resized` arrays had another length than
    // ours (an older or newer build) and were fitted; `damaged` members had a
    // value the record cannot hold and kept their defaults.
    struct LoadReport {
        std::vector<std::string> resized;
        std::vector<std::string> damaged;
    };
    // Takes every member of `user` that it knows over this profile; missing
    // members keep their current values, unknown members are ignored.
    LoadReport fromJson(const nlohmann::json& user);
};
