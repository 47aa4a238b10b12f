#pragma once
// The ghost of the endless run: a see-through ball on the line the best
// endless run took, at the player's own distance down the tube, so the
// player sees where the best run's ball was here and races it. Once the
// player is past the point where the best run ended, the ghost is gone.
//
// It is drawing only: no collider, no body, nothing the rules read. It
// follows the rig on fixed steps and is drawn between them like the rig.
// The switch is a key of its own beside the profile, on unless turned off.
#include <memory>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "run/replay/ReplayFile.h"

class MainView;

class GhostBall : public zel::Component {
public:
    static constexpr const char* kSettingKey = "GhostRun";
    static constexpr float kAlpha = 0.38f;

    [[nodiscard]] static bool Enabled();
    // False when the switch could not reach disk (it holds for this session).
    static bool SetEnabled(bool on);

    // A ghost on line (z ascending) for the run screen's rig, made of ball
    // skin ball; null when the model cannot be made.
    static GhostBall* Create(MainView& view, std::shared_ptr<const std::vector<replay::LinePoint>> line, int ball);

    // The turn of the line at z: between the points around it; nothing
    // before its start or past its end.
    [[nodiscard]] static std::optional<float> AngleAt(const std::vector<replay::LinePoint>& line, float z);

    void fixed_update() override;
    // Places the ghost at once (after it is made).
    void follow();

private:
    zel::Ref<zel::GameObject> m_rig;    // the run's rig, followed
    zel::Ref<zel::GameObject> m_model;  // the translucent ball, shown while the line lasts
    std::shared_ptr<const std::vector<replay::LinePoint>> m_line;
};
