// Every scripted segment leaves a way through that a person can steer, at
// the speeds of the run, in every motion variant a script may give it.
//
// The check sweeps the ball around the tube. It asks the trigger physics at
// which angles a ball (a little fatter than the real one) would touch a
// "Trap" volume, every tenth of a unit along z, with the trap at rest. Every
// part of a trap only ever turns about the tube's axis (the reveal's turn,
// the movers), so those angles turn with the trap; the timeline of that turn
// comes from running the real segment in a world from its creation, 135
// units ahead of the ball, through its reveal 35 units ahead. The ball moves
// once per fixed step, in a straight sweep, and turns at most
// kCheckedTurnDegreesPerSecond * step between two steps; a step is safe when
// the whole arc it turns through is clear over the whole length it covers.
// Walking back from the far side of the trap, the set of angles from which
// the ball still gets through grows by what one step can turn through clear
// angles and shrinks to the angles clear during that step.
#include <algorithm>
#include <bitset>
#include <map>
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

    // The clear angles, in the tube's angles, over the step from z0 to z1.
    static Ring clearDuring(const Footprint& f, const Timeline& t, float z0, float z1) {
        Ring blocked;
        for (size_t i = 0; i < f.blocked.size(); ++i) {
            const float z = f.zBegin + kStepZ * static_cast<float>(i);
            if (z < z0 - kStepZ || z > z1 + kStepZ || f.blocked[i].none()) continue;
            const int shift = bin(t.at(z));
            for (int a = 0; a < kBins; ++a)
                if (f.blocked[i][static_cast<size_t>(a)]) blocked.set(static_cast<size_t>((a + shift) % kBins));
        }
        return ~blocked;
    }

    struct Plan {
        size_t first = 0;      // the timeline's frame where the trap begins to matter
        std::vector<Ring> ok;  // from `first` on: the angles that still get through
        int turn = -1;         // the widest turn needed to reach ok[0]; -1: no way through
    };

    static Plan plan(const Footprint& f, const Timeline& t, float turnRate) {
        Plan p;
        const int perStep = static_cast<int>(turnRate * kDt);
        size_t last = t.ballZ.size() - 1;
        while (p.first + 1 < t.ballZ.size() && t.ballZ[p.first + 1] <= f.zBegin) ++p.first;
        for (size_t k = p.first; k < t.ballZ.size(); ++k)
            if (t.ballZ[k] >= f.zEnd()) {
                last = k;
                break;
            }
        p.ok.assign(last - p.first + 1, Ring());
        p.ok.back().set();
        for (size_t k = last; k-- > p.first;) {
            const Ring clear = clearDuring(f, t, t.ballZ[k], t.ballZ[k + 1]);
            // Turning through clear angles only, one degree at a time.
            Ring x = p.ok[k + 1 - p.first] & clear;
            for (int i = 0; i < perStep; ++i) x |= ((x << 1) | (x >> (kBins - 1)) | (x >> 1) | (x << (kBins - 1))) & clear;
            if (x.none()) return p;
            p.ok[k - p.first] = x;
        }
        p.turn = worstDistance(p.ok.front());
        return p;
    }
};

// The ids the endless run's chunks name.
std::set<int> endlessIds() {
    LevelScript::parseAllScripts();
    std::set<int> out;
    for (const MissionList& l : AppConst::m_missonRelADatas)
        for (const MissionData& d : l.m_list) out.insert(d.tunId);
    return out;
}

TEST_F(SegmentPassage, EverySegmentBlocksSomethingAndLeavesAWayThroughAtEverySpeed) {
    const std::set<int> endless = endlessIds();
    for (const SegmentDesign& d : segment_designs()) {
        SCOPED_TRACE("segment " + std::to_string(d.id));
        const Footprint f = footprint(d.id);
        ASSERT_FALSE(f.blocked.empty());
        size_t widest = 0;
        for (const Ring& r : f.blocked) widest = std::max(widest, r.count());
        EXPECT_GE(widest, 90u) << "a trap worth the name closes a good part of the tube";
        EXPECT_LT(widest, 360u - 15u) << "every wall leaves an opening";

        // Every letter, not only those the shipped scripts give this id.
        const int variants[] = {0, 1, 2, 3, 4, 5, 6, 7};
        std::vector<float> speeds{10, 15, 20, 25, 30, 35, kCheckedLevelSpeedMax};
        if (endless.count(d.id))
            for (float v = kCheckedLevelSpeedMax + 5; v <= kCheckedEndlessSpeedMax; v += 5) speeds.push_back(v);
        for (int ind : variants)
            for (float speed : speeds) {
                const Timeline t = timeline(d.id, ind, speed);
                ASSERT_FALSE(t.ballZ.empty());
                const int turn = plan(f, t, kCheckedTurnDegreesPerSecond).turn;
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

// Counts what the ball's trigger volume touches, by tag.
struct TouchLog : zel::Component {
    std::map<std::string, int> enters;
    void on_trigger_enter(zel::Collider& other) override { ++enters[other.tag()]; }
};

TEST_F(SegmentPassage, ABallSteeredAlongTheWayThroughTouchesNoTrapAndCrossesThePoint) {
    // The way the sweep finds, driven through the real segment with the run's
    // trigger physics: the ball is a sphere on a kinematic body, moved once per
    // fixed step as the rig carries it, turning from its rest angle at the
    // reveal no faster than the check allows.
    const float perStep = kCheckedTurnDegreesPerSecond * kDt;
    const std::set<int> endless = endlessIds();
    for (const SegmentDesign& d : segment_designs()) {
        const Footprint f = footprint(d.id);
        std::vector<float> speeds{15.0f, 30.0f, kCheckedLevelSpeedMax};
        if (endless.count(d.id)) speeds.push_back(kCheckedEndlessSpeedMax);
        for (int ind : {0, 2, 5, 7})
            for (float speed : speeds) {
                SCOPED_TRACE("segment " + std::to_string(d.id) + " variant " + std::to_string(ind) + " speed " +
                             std::to_string(static_cast<int>(speed)));
                const Timeline t = timeline(d.id, ind, speed);
                const Plan p = plan(f, t, kCheckedTurnDegreesPerSecond);
                ASSERT_GE(p.turn, 0);
                // The angle at each frame of the timeline: towards the nearest
                // way in until the trap matters, then at each step the nearest
                // angle that still gets through.
                std::vector<float> path(t.ballZ.size());
                const auto nearest = [](const Ring& r, int at) {
                    for (int d2 = 0; d2 <= kBins / 2; ++d2) {
                        if (r[static_cast<size_t>((at + d2) % kBins)]) return (at + d2) % kBins;
                        if (r[static_cast<size_t>((at - d2 + kBins) % kBins)]) return (at - d2 + kBins) % kBins;
                    }
                    return at;
                };
                float angle = kBallRestAngle;
                const float entry = static_cast<float>(nearest(p.ok.front(), bin(angle)));
                for (size_t k = 0; k < path.size(); ++k) {
                    if (k < p.first) {
                        const float to = unwrapTo(angle, entry);
                        angle += std::clamp(to - angle, -perStep, perStep);
                    } else if (k - p.first < p.ok.size()) {
                        angle = unwrapTo(angle, static_cast<float>(nearest(p.ok[k - p.first], bin(angle))));
                    }
                    path[k] = angle;
                }

                TunnelView* v = segment(d.id, 0, ind);
                ASSERT_NE(v, nullptr);
                zel::GameObject* ball = zel::GameObject::create("Ball");
                ball->add_component<zel::SphereCollider>()->radius = kBallRadius;
                ball->add_component<zel::Rigidbody>();
                auto* log = ball->add_component<TouchLog>();
                auto place = [&](float z, float degrees) {
                    const float rad = glm::radians(degrees);
                    ball->transform().set_position(
                        {kBallPathRadius * std::cos(rad), kBallPathRadius * std::sin(rad), z});
                };
                float ballZ = -kCreatedAhead + speed * kDt;
                place(ballZ, kBallRestAngle);
                bool revealed = false;
                size_t k = 0;
                while (ballZ < kSegmentLength + 2) {
                    world->frame(kDt);
                    ballZ += speed * kDt;
                    if (!revealed && ballZ >= -kRevealLead) {
                        v->ShowTrap();
                        revealed = true;
                    }
                    if (revealed) {
                        if (k < t.ballZ.size()) { ASSERT_NEAR(t.ballZ[k], ballZ, 1e-3f) << "the same timeline"; }
                        place(ballZ, path[std::min(k, path.size() - 1)]);
                        ++k;
                    } else {
                        place(ballZ, kBallRestAngle);
                    }
                }
                world->frame(kDt);
                EXPECT_EQ(log->enters["Trap"], 0);
                EXPECT_EQ(log->enters["Point"], 1);
                zel::destroy(ball);
                zel::destroy(v->game_object());
                world->frame(kDt);
            }
    }
}

TEST_F(SegmentPassage, TheCheckFindsWallsWithoutAWayThrough) {
    Timeline still;
    for (float z = -35; z <= 20; z += 0.5f) {  // 25 units per second
        still.ballZ.push_back(z);
        still.angle.push_back(0);
    }
    Footprint f;
    f.zBegin = 9;
    Ring wall;
    wall.set();
    f.blocked = {wall};
    EXPECT_LT(plan(f, still, kCheckedTurnDegreesPerSecond).turn, 0) << "a wall without an opening";

    // Two walls 2 units apart with openings 120 degrees apart: four steps of
    // 9 degrees cannot turn that far.
    Ring a, b;
    a.set();
    b.set();
    for (int i = 80; i <= 100; ++i) a.reset(static_cast<size_t>(i));
    for (int i = 200; i <= 220; ++i) b.reset(static_cast<size_t>(i));
    f.blocked.assign(21, Ring());
    f.blocked.front() = a;
    f.blocked.back() = b;
    EXPECT_LT(plan(f, still, kCheckedTurnDegreesPerSecond).turn, 0);
    EXPECT_GE(plan(f, still, 2500).turn, 0) << "a quick enough turn gets through";
    // The same walls turned by a mover: the second opening comes round to the first.
    Timeline turning = still;
    for (size_t i = 0; i < turning.ballZ.size(); ++i) turning.angle[i] = turning.ballZ[i] >= 10 ? -120.0f : 0.0f;
    EXPECT_GE(plan(f, turning, kCheckedTurnDegreesPerSecond).turn, 0);
}

}  // namespace
