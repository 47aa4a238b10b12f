#pragma once
// Contract: put it on the "New best!" ribbon of the fail panel, with the
// confetti pieces (images, hidden) and a counter: a label drawn over the
// score label, in its place and style, hidden. Play() shows the ribbon
// popping in, counts up from 0 to the run's points on the counter (the score
// label keeps the exact number as its text and is only made clear while the
// counter runs over it), sends the confetti out from the ribbon and plays
// "NewBest". With reduced motion on, the ribbon and the number simply appear
// and only the sound plays. Play() again (a revived run beating the best
// once more) starts over.
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class BestCelebration : public zel::Component {
public:
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kConfettiSeconds = 1.1f;

    std::vector<zel::Ref<zel::Image>> m_confetti;
    zel::Ref<zel::Text> m_counter;

    void Play(zel::Text* score, int32_t points);
};
