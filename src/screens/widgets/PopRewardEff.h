#pragma once
// Contract: put it on the object to pop (a reward's number, icon or card).
// Created at scale 1; at start it bounces 1.35 -> 0.9 -> 1.15 -> 1 on x and y
// (z stays 1) over 0.6 s. To pop an object again, add a fresh one, or call
// Play(), which also ends a pop still running there.
#include "platform/object.h"

class PopRewardEff : public zel::Component {
public:
    static constexpr float kSeconds = 0.6f;

    // Pops obj (nothing for null) from its next frame.
    static void Play(zel::GameObject* obj);

    void awake() override;
    void start() override;
};
