#pragma once
// The run's floating "+1": every point the ball takes rises from just above
// the ball as a ScoreShowView text in the HUD and fades. It follows the game
// manager's points counter, so it needs nothing from the run screen; a new
// run (the counter going down) starts counting afresh. At top speed points
// come faster than a text fades: only the newest kMaxShown stay, so the view
// above the ball never clutters and a long run keeps a steady object count.
#include <cstdint>
#include <deque>

#include "platform/object.h"

class PointFloaters : public zel::Component {
public:
    static constexpr int kFontSize = 44;
    // Above the ball on screen, in canvas units.
    static constexpr float kRise = 90;
    static constexpr size_t kMaxShown = 2;

    zel::Ref<zel::GameObject> ball;  // where the texts start; the HUD's middle without it

    void start() override;
    void update() override;

private:
    void spawn(int32_t points);
    int32_t m_last = 0;
    std::deque<zel::Ref<zel::GameObject>> m_shown;
};
