/*
 * Each component keeps two local poses, recorded around a fixed step by the system, which is added
 * to the world on first need. DrawPoses turns them into offsets on top of the current transform
 * and puts the saved poses back when it is destroyed. Because these are offsets and not absolute
 * poses, a change made since the last step still shows in full.
 */
#include "platform/interpolation.h"

#include <algorithm>

namespace zel {

void Interpolation::teleport() {
    prev_position_ = last_position_ = transform().local_position();
    prev_rotation_ = last_rotation_ = transform().local_rotation();
}

Vec3 Interpolation::position_offset(float fraction) const {
    // A step from x = 2 to x = 5 gives -3 at fraction 0, -1.5 at 0.5 (drawn at 3.5) and 0 at 1.
    return (prev_position_ - last_position_) * (1.0f - clamp01(fraction));
}

Quat Interpolation::rotation_offset(float fraction) const {
    const Quat drawn = glm::slerp(prev_rotation_, last_rotation_, clamp01(fraction));
    // Solves turn * last = drawn for turn, which is why the caller must multiply it in from the
    // left.
    return glm::normalize(drawn * glm::inverse(last_rotation_));
}

void Interpolation::on_enable() {
    // Whatever happened while it was off is no motion of a step.
    teleport();
    auto* sys = world().system<InterpolationSystem>();
    if (!sys) sys = world().add_system<InterpolationSystem>();
    sys->add(this);
}

void Interpolation::on_disable() {
    if (auto* sys = world().system<InterpolationSystem>()) sys->remove(this);
}

void Interpolation::before_step() {
    prev_position_ = transform().local_position();
    prev_rotation_ = transform().local_rotation();
}

void Interpolation::after_step() {
    last_position_ = transform().local_position();
    last_rotation_ = transform().local_rotation();
}

void InterpolationSystem::add(Interpolation* c) {
    // Enabling again must not list a component twice, so the old entry goes first and the new one
    // joins the end.
    remove(c);
    items_.emplace_back(c);
}

void InterpolationSystem::remove(Interpolation* c) {
    // Entries whose object is gone are swept out here too, whichever component is being removed.
    std::erase_if(items_, [c](const Ref<Interpolation>& r) { return !r || r.get() == c; });
}

std::vector<Interpolation*> InterpolationSystem::live() const {
    std::vector<Interpolation*> out;
    for (const auto& r : items_)
        if (Interpolation* c = r.get(); c && c->is_active_and_enabled()) out.push_back(c);
    return out;
}

void InterpolationSystem::before_fixed_step(World&) {
    for (Interpolation* c : live()) c->before_step();
}

void InterpolationSystem::after_fixed_step(World&) {
    for (Interpolation* c : live()) c->after_step();
}

DrawPoses::DrawPoses(World& w) {
    auto* sys = w.system<InterpolationSystem>();
    if (!sys) return;
    const float fraction = w.clock().fixed_fraction;
    for (Interpolation* c : sys->live()) {
        Transform& t = c->transform();
        // The pose has to be saved before the offsets below are added, since the destructor
        // restores exactly this.
        saved_.push_back({Ref<Interpolation>(c), t.local_position(), t.local_rotation()});
        const Quat turn = c->rotation_offset(fraction);
        t.set_local_position(t.local_position() + c->position_offset(fraction));
        t.set_local_rotation(turn * t.local_rotation());
    }
}

DrawPoses::~DrawPoses() {
    // Backwards, so an object listed twice ends on its first saved pose.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        Interpolation* c = it->item.get();
        // A component may have gone while the scope was open; there is then no transform to
        // restore.
        if (!c) continue;
        c->transform().set_local_position(it->position);
        c->transform().set_local_rotation(it->rotation);
    }
}

}  // namespace zel
