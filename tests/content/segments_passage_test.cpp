// Every scripted segment leaves a way through that a person can steer, at
// the speeds of the run, in every motion variant the scripts may give it.
//
// The check sweeps the ball around the tube: at each step along z it asks
// the trigger physics which angles a ball (a little fatter than the real one)
// would touch a "Trap" volume at, with the trap in the pose it has when the
// ball gets there. Every part of a trap only ever turns about the tube's
// axis (the reveal's turn, the movers), so the touched angles are measured
// once with the trap at rest and turned with the trap afterwards; the
// timeline of that turn comes from running the real segment in a world,
// from its creation 135 units ahead of the ball through its reveal 35 units
// ahead. Walking back from the far side of the trap, the set of angles from
// which the ball can still get through grows by what the steering can turn
// per step and shrinks to the free angles; the segment is passable when, at
// the reveal, every angle the ball may be at can reach that set in time.
#include <array>
#include <bitset>
#include <set>

#include "content/segments/SegmentDesigns.h"
#include "platform/scene/renderer.h"
#include "run/AppConst.h"
#include "run/LevelScript.h"
#include "segments_fixture.h"

using namespace segtest;
using namespace segment_geometry;

namespace {

constexpr int kBins = 360;          // one per degree
constexpr float kStepZ = 0.1f;      // finer than the thinnest wall
constexpr float kFatBall = kBallRadius + 0.04f;
constexpr float kCreatedAhead = 135.0f;  // appended at rig z + 135, revealed at rig z + 35

using Ring = std::bitset<kBins>;

int bin(float degrees) {
    int b = static_cast<int>(std::lround(degrees)) % kBins;
    return b < 0 ? b + kBins : b;
}

Ring dilate(const Ring& r, int k) {
    if (k <= 0 || r.none()) return r;
    if (k >= kBins / 2) return Ring().set();
    Ring out = r;
    for (int i = 1; i <= k; ++i) out |= (r << i) | (r >> (kBins - i)) | (r >> i) | (r << (kBins - i));
    return out;
}

// The largest turn, in degrees, from any angle to the nearest one in r.
int worstDistance(const Ring& r) {
    if (r.none()) return kBins;
    int worst = 0;
    for (int a = 0; a < kBins; ++a) {
        int d = 0;
        while (d <= kBins / 2 && !r[(a + d) % kBins] && !r[(a - d + kBins) % kBins]) ++d;
        worst = std::max(worst, d);
    }
    return worst;
}

float unwrapTo(float previous, float degrees) {
    float d = std::fmod(degrees - previous, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return previous + d;
}

// The angle of the trap's pieces about the axis, in degrees.
float pieceAngle(const TunnelView& v) {
    const zel::Quat q = v.m_TrapMeshRenderer.front()->transform().rotation();
    const zel::Vec3 x = q * zel::Vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

struct Footprint {
    float zBegin = 0;            // first z sampled
    std::vector<Ring> blocked;   // per z step, in the pieces' own angles
    float zEnd() const { return zBegin + kStepZ * static_cast<float>(blocked.size()); }
};

struct Timeline {
    std::vector<float> ballZ;  // per frame, relative to the segment's origin
    std::vector<float> angle;  // the pieces' angle then, unwrapped
    float at(float z) const {
        if (z <= ballZ.front()) return angle.front();
        for (size_t i = 1; i < ballZ.size(); ++i)
            if (z <= ballZ[i]) {
                const float t = (z - ballZ[i - 1]) / (ballZ[i] - ballZ[i - 1]);
                return angle[i - 1] + (angle[i] - angle[i - 1]) * t;
            }
        return angle.back();
    }
};

class SegmentPassage : public ContentTest {
protected:
    // Where a fat ball touches the trap, along z, with the trap at rest.
    Footprint footprint(int id) {
        TunnelView* v = segment(id);
        EXPECT_NE(v, nullptr);
        if (!v) return {};
        v->ShowTrap();
        const float rest = pieceAngle(*v);
        Footprint f;
        f.zBegin = kTrapZoneBegin - kFatBall - 0.2f;
        const zel::Physics& phys = zel::physics(*world);
        for (float z = f.zBegin; z <= kTrapZoneEnd + kFatBall + 0.2f; z += kStepZ) {
            Ring ring;
            for (int a = 0; a < kBins; ++a) {
                const float rad = glm::radians(static_cast<float>(a) + rest);
                const zel::Vec3 c{kBallPathRadius * std::cos(rad), kBallPathRadius * std::sin(rad), z};
                if (!phys.overlap_sphere(c, kFatBall, "Trap").empty()) ring.set(static_cast<size_t>(a));
            }
            f.blocked.push_back(ring);
        }
        zel::destroy(v->game_object());
        world->frame(kDt);
        return f;
    }

    // The turn of the pieces as the ball comes at speed, from the segment's
    // creation to the ball's passing its far end.
    Timeline timeline(int id, int speedInd, float speed) {
        Timeline t;
        TunnelView* v = segment(id, 0, speedInd);
        if (!v) return t;
        float ballZ = -kCreatedAhead + speed * kDt;
        bool revealed = false;
        float angle = pieceAngle(*v);
        while (ballZ < kTrapZoneEnd + 2) {
            world->frame(kDt);
            ballZ += speed * kDt;
            if (!revealed && ballZ >= -kRevealLead) {
                v->ShowTrap();
                revealed = true;
            }
            if (revealed) {
                angle = unwrapTo(angle, pieceAngle(*v));
                t.ballZ.push_back(ballZ);
                t.angle.push_back(angle);
            }
        }
        zel::destroy(v->game_object());
        world->frame(kDt);
        return t;
    }

    // The widest turn the ball may have to make, between the reveal and the
    // trap, to reach an angle from which it gets through; -1 when none does.
    static int neededTurn(const Footprint& f, const Timeline& t, float speed, float turnRate, Ring* freeAtEntry) {
        Ring ok;
        ok.set();
        float allowance = 0;
        for (size_t i = f.blocked.size(); i-- > 0;) {
            allowance += turnRate * kStepZ / speed;
            const int k = static_cast<int>(allowance);
            allowance -= static_cast<float>(k);
            ok = dilate(ok, k);
            const float z = f.zBegin + kStepZ * static_cast<float>(i);
            const int shift = bin(t.at(z));
            Ring blocked;
            for (int a = 0; a < kBins; ++a)
                if (f.blocked[i][static_cast<size_t>(a)]) blocked.set(static_cast<size_t>((a + shift) % kBins));
            ok &= ~blocked;
            if (ok.none()) return -1;
        }
        if (freeAtEntry) *freeAtEntry = ok;
        return worstDistance(ok);
    }
};

// The motion variants each id is given by some shipped script, and whether
// the endless run uses it.
struct Usage {
    std::set<int> variants{0};
    bool endless = false;
};

std::map<int, Usage> usageOfShippedScripts() {
    LevelScript::parseAllScripts();
    std::map<int, Usage> out;
    for (const MissionList& l : AppConst::m_missonDatas)
        for (const MissionData& d : l.m_list) out[d.tunId].variants.insert(d.rtoInd);
    for (const MissionList& l : AppConst::m_missonRelADatas)
        for (const MissionData& d : l.m_list) {
            out[d.tunId].variants.insert(d.rtoInd);
            out[d.tunId].endless = true;
        }
    return out;
}

TEST_F(SegmentPassage, EverySegmentBlocksSomethingAndLeavesAWayThroughAtEverySpeed) {
    const std::map<int, Usage> usage = usageOfShippedScripts();
    for (const SegmentDesign& d : segment_designs()) {
        SCOPED_TRACE("segment " + std::to_string(d.id));
        const Footprint f = footprint(d.id);
        ASSERT_FALSE(f.blocked.empty());
        size_t widest = 0;
        for (const Ring& r : f.blocked) widest = std::max(widest, r.count());
        EXPECT_GE(widest, 90u) << "a trap worth the name closes a good part of the tube";
        EXPECT_LT(widest, 360u - 15u) << "every wall leaves an opening";

        // Variants beyond the scripts' (every letter) are checked too: content
        // may be reused by new scripts.
        std::set<int> variants{0, 1, 2, 3, 4, 5, 6, 7};
        auto it = usage.find(d.id);
        const bool endless = it != usage.end() && it->second.endless;
        std::vector<float> speeds{10, 15, 20, 25, 30, 35, kCheckedLevelSpeedMax};
        if (endless)
            for (float v = kCheckedLevelSpeedMax + 5; v <= kCheckedEndlessSpeedMax; v += 5) speeds.push_back(v);
        for (int ind : variants)
            for (float speed : speeds) {
                const Timeline t = timeline(d.id, ind, speed);
                ASSERT_FALSE(t.ballZ.empty());
                const int turn = neededTurn(f, t, speed, kCheckedTurnDegreesPerSecond, nullptr);
                if (turn < 0) {
                    ADD_FAILURE() << "no way through with variant " << ind << " at speed " << speed;
                    continue;
                }
                // One plain segment lies between two scripted ones: from the far
                // side of the last trap to the near side of this one there is
                // time to reach the way in from any angle.
                const float lead = kSegmentLength + f.zBegin + (kSegmentLength - f.zEnd());
                EXPECT_LE(static_cast<float>(turn), kCheckedTurnDegreesPerSecond * lead / speed)
                    << "variant " << ind << " at speed " << speed;
            }
    }
}

TEST_F(SegmentPassage, TheCheckFindsAClosedTube) {
    // A gate with its opening plugged: the same footprint, every angle blocked
    // at the wall, must be reported impassable, and one just wider than a
    // bot can turn through in time must be reported too.
    Footprint f;
    f.zBegin = 9;
    Ring wall;
    wall.set();
    f.blocked = {wall};
    Timeline still;
    still.ballZ = {-35, 20};
    still.angle = {0, 0};
    EXPECT_EQ(neededTurn(f, still, 20, kCheckedTurnDegreesPerSecond, nullptr), -1);

    // Two walls 2 units apart whose openings are 120 degrees apart: at 20
    // units per second the ball has 0.1 s, 45 degrees of turn: no way through.
    Ring a, b;
    a.set();
    b.set();
    for (int i = 80; i <= 100; ++i) a.reset(static_cast<size_t>(i));
    for (int i = 200; i <= 220; ++i) b.reset(static_cast<size_t>(i));
    f.blocked.assign(21, Ring());
    f.blocked.front() = a;
    f.blocked.back() = b;
    EXPECT_EQ(neededTurn(f, still, 20, kCheckedTurnDegreesPerSecond, nullptr), -1);
    EXPECT_GE(neededTurn(f, still, 5, kCheckedTurnDegreesPerSecond, nullptr), 0) << "slow enough, it passes";
}

}  // namespace
