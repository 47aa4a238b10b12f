#include "progress/UserInfo.h"

#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/random.h"

namespace {

// Borrowed, not owned: the source must outlive its use here or be taken back with nullptr.
zel::Random* g_source = nullptr;

zel::Random& source() {
    if (g_source) return *g_source;
    static zel::Random own{std::random_device{}()};
    return own;
}

// Numbers 1..max whose owned flag is 1, in ascending order.
template <std::size_t N>
std::vector<int32_t> owned(const std::array<int32_t, N>& flags, int32_t max) {
    // Only a flag of exactly 1 counts, and slot 0 is passed over because 0 means random. Flags {1,
    // 1, 0, 1} with max 3 give 1 and 3. The test against N keeps the index inside the array if max
    // is larger.
    std::vector<int32_t> out;
    for (int32_t j = 1; j <= max && static_cast<std::size_t>(j) < N; ++j)
        if (flags[j] == 1) out.push_back(j);
    return out;
}

// Skin in effect: the selection, else the remembered pick, else a new draw
// among the owned skins (kept for the rest of this menu visit).
template <std::size_t N>
int32_t resolve(int32_t chosen, int32_t& remembered, const std::array<int32_t, N>& flags, int32_t max,
                zel::Random& rng) {
    // A fixed selection wins without a look at the owned flags.
    if (chosen != 0) return chosen;
    if (remembered != 0) return remembered;
    const auto list = owned(flags, max);
    // The starter skin is owned in every profile the game writes; a damaged
    // one still gets a skin that exists, without remembering it.
    if (list.empty()) return 1;
    // This writes through the reference into the profile. The pick then holds until that member is
    // set back to 0.
    remembered = list[static_cast<std::size_t>(rng.index(static_cast<int>(list.size())))];
    return remembered;
}

// Writes out only on success. Unsigned values are tested first because the library also reports
// them as integers, and one above the signed 64-bit range would be misread by the second branch.
// Fractions, strings and booleans are refused, and so is 3000000000 for a 32-bit member.
template <class T>
bool read_integer(const nlohmann::json& v, T& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(n);
        return true;
    }
    return false;
}

class Reader {
public:
    Reader(const nlohmann::json& user, UserInfo::LoadReport& report) : user_(user), report_(report) {}

    void flag(const char* name, bool& field) {
        const auto* v = find(name);
        if (!v) return;
        if (v->is_boolean()) field = v->get<bool>();
        else damaged(name);
    }

    template <class T>
    void number(const char* name, T& field, T lo = std::numeric_limits<T>::min(),
                T hi = std::numeric_limits<T>::max()) {
        const auto* v = find(name);
        if (!v) return;
        // Read into a temporary first, so a value out of range never touches the field.
        T value{};
        if (read_integer(*v, value) && value >= lo && value <= hi) field = value;
        else damaged(name);
    }

    // Entries beyond our length are dropped and missing ones keep the fresh
    // defaults already in `field`, so every reader can index the full length.
    template <class T, std::size_t N>
    void array(const char* name, std::array<T, N>& field, T lo = std::numeric_limits<T>::min(),
               T hi = std::numeric_limits<T>::max()) {
        const auto* v = find(name);
        if (!v) return;
        if (!v->is_array()) {
            damaged(name);
            return;
        }
        if (v->size() != N)
            report_.resized.push_back(std::string(name) + " had " + std::to_string(v->size()) + " entries, not " +
                                      std::to_string(N));
        bool bad = false;
        for (std::size_t i = 0; i < N && i < v->size(); ++i) {
            T value{};
            if (read_integer((*v)[i], value) && value >= lo && value <= hi) field[i] = value;
            else bad = true;
        }
        if (bad) damaged(std::string(name) + " entries");
    }

private:
    const nlohmann::json* find(const char* name) const {
        auto it = user_.find(name);
        return it == user_.end() ? nullptr : &*it;
    }
    void damaged(const std::string& name) { report_.damaged.push_back(name); }

    const nlohmann::json& user_;
    UserInfo::LoadReport& report_;
};

}  // namespace

int32_t UserInfo::BallInd() const { return BallInd(source()); }

int32_t UserInfo::BallInd(zel::Random& rng) const {
    return resolve(RBallInd, m_RandBallInd, BallABuyTp, kBallSkinMax, rng);
}

int32_t UserInfo::TunnelInd() const { return TunnelInd(source()); }

int32_t UserInfo::TunnelInd(zel::Random& rng) const {
    return resolve(RTunnelInd, m_RandTunnlInd, BallCBuyTp, kTunnelSkinMax, rng);
}

void UserInfo::SetRandomSource(zel::Random* rng) { g_source = rng; }

nlohmann::ordered_json UserInfo::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["YaoState"] = YaoState;
    j["SoundState"] = SoundState;
    j["Gold"] = Gold;
    j["BestScore"] = BestScore;
    j["BallTp"] = BallTp;
    j["RBallInd"] = RBallInd;
    j["RTunnelInd"] = RTunnelInd;
    j["Lv"] = Lv;
    j["LvExp"] = LvExp;
    j["LvExpMax"] = LvExpMax;
    j["m_RandBallInd"] = m_RandBallInd;
    j["m_RandTunnlInd"] = m_RandTunnlInd;
    j["AchieveNum"] = AchieveNum;
    j["BallABuyTp"] = BallABuyTp;
    j["BallBBuyTp"] = BallBBuyTp;
    j["BallCBuyTp"] = BallCBuyTp;
    j["AchieveInfos"] = AchieveInfos;
    j["ChaPass"] = ChaPass;
    j["ThmPass"] = ThmPass;
    return j;
}

UserInfo::LoadReport UserInfo::fromJson(const nlohmann::json& user) {
    LoadReport report;
    Reader r(user, report);
    r.flag("YaoState", YaoState);
    r.flag("SoundState", SoundState);
    // A value no play can produce is damage too: a negative balance would
    // refuse every payout for good (no change may leave it negative), and
    // the fail panel divides by LvExpMax.
    r.number<int64_t>("Gold", Gold, 0);
    r.number<int32_t>("BestScore", BestScore, 0);
    // The selections index skin tables elsewhere, so a value outside them is
    // damage, not a choice.
    r.number<int32_t>("BallTp", BallTp, 1, 2);
    r.number<int32_t>("RBallInd", RBallInd, 0, kBallSkinMax);
    r.number<int32_t>("RTunnelInd", RTunnelInd, 0, kTunnelSkinMax);
    r.number<int32_t>("Lv", Lv, 1);
    r.number<int32_t>("LvExp", LvExp, 0);
    r.number<int32_t>("LvExpMax", LvExpMax, 1);
    r.number<int32_t>("m_RandBallInd", m_RandBallInd, 0, kBallSkinMax);
    r.number<int32_t>("m_RandTunnlInd", m_RandTunnlInd, 0, kTunnelSkinMax);
    // Owned and passed flags are 0 or 1; the achievement counters only
    // ever count up from 0. AchieveNum is kept as it is: nothing reads it.
    r.array("AchieveNum", AchieveNum);
    r.array<int32_t>("BallABuyTp", BallABuyTp, 0, 1);
    r.array<int32_t>("BallBBuyTp", BallBBuyTp, 0, 1);
    r.array<int32_t>("BallCBuyTp", BallCBuyTp, 0, 1);
    r.array<int64_t>("AchieveInfos", AchieveInfos, 0);
    r.array<int32_t>("ChaPass", ChaPass, 0, 1);
    r.array<int32_t>("ThmPass", ThmPass, 0, 1);
    return report;
}
