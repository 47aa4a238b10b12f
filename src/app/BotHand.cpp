// The bot's hand: presses, drags and taps through the pointer.
#include "app/BotUnits.h"

#include "content/scenes/RunSceneNames.h"
#include "platform/log.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace app {

using namespace bot_unit;

// Tries five fixed spots in turn and presses the first where the raycast hits the touch area
// itself, so a widget lying over one spot only costs that try. On a 1000 by 2000 screen the first
// spot is (500, 700). On false nothing was pressed and hand_ is unchanged.
bool Bot::press_touch_area(zel::World& w) {
    const zel::Vec2 screen = w.input().screen_size();
    const zel::Vec2 tries[] = {{0.5f, 0.35f}, {0.5f, 0.5f}, {0.3f, 0.35f}, {0.7f, 0.35f}, {0.5f, 0.2f}};
    for (const zel::Vec2& t : tries) {
        const zel::Vec2 p{std::round(screen.x * t.x), std::round(screen.y * t.y)};
        zel::Graphic* hit = zel::UiSystem::raycast(w, p);
        if (!hit || hit->game_object()->name() != run_scene_names::kTouchArea) continue;
        zel::push_pointer_down(w.input(), p);
        hand_->down = true;
        hand_->pos = p;
        return true;
    }
    zel::log::warning("bot: no free spot of the touch area to press");
    return false;
}

void Bot::release(zel::World& w) {
    zel::push_pointer_up(w.input(), hand_->pos);
    hand_->down = false;
}

void Bot::drag_by(zel::World& w, int pixels) {
    const float width = w.input().screen_size().x;
    const float x = std::clamp(hand_->pos.x + static_cast<float>(pixels), kEdgeMargin, width - 1 - kEdgeMargin);
    // The clamp left no room to move. A drag that only partly fits is cut short at the margin
    // instead, and the next one outwards ends up here.
    if (x == hand_->pos.x) {
        // At the edge with a turn still to make: let go now and take hold
        // again in the middle.
        ++stats_.regrips;
        release(w);
        have_plan_ = false;
        return;
    }
    hand_->pos.x = x;
    zel::push_pointer_move(w.input(), hand_->pos);
}

// Sends only the press; tap_up and tap_pos record the lift still to come. False means nothing was
// pressed.
bool Bot::tap(zel::World& w, const zel::GameObject* widget) {
    if (!shown(widget)) return false;
    auto c = zel::widget_center(widget);
    if (!c) return false;
    const zel::Vec2 p{std::round(c->x), std::round(c->y)};
    zel::push_pointer_down(w.input(), p);
    hand_->down = true;
    hand_->tap_up = true;
    hand_->tap_pos = p;
    return true;
}

}  // namespace app
