/*
 * Floats a score text upward while it fades, then destroys its object.
 */
#include "screens/widgets/ScoreShowView.h"

#include "platform/tween.h"

void ScoreShowView::start() {
    auto& tw = zel::tweens(world());
    zel::Sequence seq = tw.sequence(this);
    zel::Transform& t = transform();
    // The rise sets the length by itself: showEnd comes at 1.2 s even without a text to fade.
    seq.insert(0.2f, tw.move_local_y(t, t.local_position().y + 50, 1));
    if (zel::Text* txt = m_Txt.get()) seq.insert(0.2f, tw.fade(*txt, 0, 1));
    seq.append_callback([this] { showEnd(); });
}

void ScoreShowView::showEnd() {
    transform().set_parent(nullptr);
    zel::destroy(game_object());
}
