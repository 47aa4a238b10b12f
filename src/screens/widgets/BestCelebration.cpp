/*
 * Plays the new-best show from a single call. It first stops what an earlier call left running and
 * makes the score visible, and with reduced motion it ends there; otherwise the pop, the count and
 * the confetti start together. The count and the confetti run on unscaled time, and their
 * callbacks hold Refs, so a label or piece destroyed midway is skipped.
 */
#include "screens/widgets/BestCelebration.h"

#include <cmath>
#include <string>

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/tween.h"
#include "progress/Options.h"
#include "screens/widgets/PopRewardEff.h"

void BestCelebration::Play(zel::Text* score, int32_t points) {
    AudioManager::PlayEffectAudio(std::string(SoundIds::NewBest), false, false);
    auto& tw = zel::tweens(world());
    for (const auto& piece : m_confetti)
        if (zel::Image* p = piece.get()) tw.kill(p->game_object());
    zel::Text* counter = m_counter.get();
    if (counter) {
        tw.kill(counter);
        counter->game_object()->set_active(false);
    }
    // Normally the count's completion brings the score back; a count killed above never gets
    // there, so it is done here.
    if (score) score->set_color(score->get_color().with_alpha(1));
    if (Options::ReducedMotion()) {
        for (const auto& piece : m_confetti)
            if (zel::Image* p = piece.get()) p->game_object()->set_active(false);
        return;
    }
    PopRewardEff::Play(game_object());
    // Without a counter or with 0 points, the score just stays visible.
    if (score && counter && points > 0) {
        counter->set_text("0");
        counter->game_object()->set_active(true);
        score->set_color(score->get_color().with_alpha(0));
        zel::Ref<zel::Text> label(counter), under(score);
        tw.from_to(counter, 0, static_cast<float>(points), kCountSeconds,
                   [label, points](float v) {
                       // The cap matters for large scores, where float rounds: 16777219 becomes
                       // 16777220 and would end one too high.
                       if (zel::Text* t = label.get())
                           t->set_text(std::to_string(std::min(points, static_cast<int32_t>(std::lround(v)))));
                   })
            .ease(zel::Ease::OutQuad)
            .unscaled()
            .on_complete([label, under] {
                if (zel::Text* t = label.get()) t->game_object()->set_active(false);
                if (zel::Text* t = under.get()) t->set_color(t->get_color().with_alpha(1));
            });
    }
    // The pieces fly out of the ribbon, spinning, and fade.
    const size_t n = m_confetti.size();
    for (size_t i = 0; i < n; ++i) {
        zel::Image* p = m_confetti[i].get();
        if (!p) continue;
        zel::Transform& t = p->transform();
        zel::RectTransform* rt = p->rect_transform();
        p->game_object()->set_active(true);
        rt->set_anchored_position({0, 0});
        t.set_local_euler_angles({0, 0, 0});
        // An earlier show leaves the piece at alpha 0, so it has to be made opaque again.
        zel::Color c = p->get_color();
        c.a = 1;
        p->set_color(c);
        // Half to each side, spread along the ribbon's line and a little
        // below it, over the card's top.
        const float side = i % 2 ? 1.0f : -1.0f;
        const auto k = static_cast<float>(i / 2);
        // Piece 0 goes to (-150, 30) and piece 5 to (198, 14). Steps of 3 modulo 7 give neighbours
        // different heights, between 30 and -66.
        const zel::Vec2 to{side * (150.0f + 24.0f * k), 30.0f - 16.0f * static_cast<float>((i * 3) % 7)};
        zel::Ref<zel::RectTransform> place(rt);
        tw.from_to(p->game_object(), 0, 1, kConfettiSeconds,
                   [place, to](float k) {
                       // This k is the tween's progress from 0 to 1, not the pair number above.
                       if (zel::RectTransform* r = place.get()) r->set_anchored_position(to * k);
                   })
            .ease(zel::Ease::OutQuad)
            .unscaled();
        // One and a half turns, with the direction alternating between the sides.
        tw.rotate_local_by(t, {0, 0, (i % 2 ? 1.0f : -1.0f) * 540.0f}, kConfettiSeconds).unscaled();
        zel::Ref<zel::GameObject> obj(p->game_object());
        // The piece stays opaque for 0.55 seconds and fades over the next 0.55, ending together
        // with its flight.
        tw.fade(*p, 0, kConfettiSeconds * 0.5f)
            .delay(kConfettiSeconds * 0.5f)
            .unscaled()
            .on_complete([obj] {
                if (zel::GameObject* o = obj.get()) o->set_active(false);
            });
    }
}
