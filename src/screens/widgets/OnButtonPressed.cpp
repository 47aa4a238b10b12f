/*
 * Scales a button while it is pressed and announces the press on the event bus, on top of the
 * press tracking inherited from ButtonPress.
 */
#include "screens/widgets/OnButtonPressed.h"

#include <any>

#include "engine/EventsMgr.h"

void OnButtonPressed::scaleKeepingSigns(float size, float z) {
    const zel::Vec3 s = transform().local_scale();
    // The cases in this order decide a zero component: (0, -1) counts as
    // both negative, (0, 1) as both positive.
    zel::Vec2 sign{1, 1};
    if (s.x >= 0 && s.y >= 0) sign = {1, 1};
    else if (s.x <= 0 && s.y <= 0) sign = {-1, -1};
    else if (s.x >= 0) sign = {1, -1};
    else sign = {-1, 1};
    // A control mirrored in x, at (-1, 1), goes to (-0.92, 0.92) when pressed and back to (-1, 1)
    // on release.
    transform().set_local_scale({sign.x * size, sign.y * size, z});
}

void OnButtonPressed::on_pointer_down(const zel::PointerEventData&) {
    beginPress();
    scaleKeepingSigns(0.92f, 0.92f);
    const auto type = game_object()->name() == "close" ? PUBLIC_EVENT_TYPE::COMMON_CLOSEBUTTON_CLICK
                                                       : PUBLIC_EVENT_TYPE::COMMON_BUTTON_CLICK;
    EventsMgr::Instance().TriggerEvent(EventKey(type), std::any(game_object()));
}

void OnButtonPressed::on_pointer_up(const zel::PointerEventData& e) {
    // This override replaces the base handler, so it must call it for isDown to be cleared.
    ButtonPress::on_pointer_up(e);
    scaleKeepingSigns(1, 1);
}
