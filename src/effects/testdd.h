#pragma once
// A load test: every frame it loads "Prefab/Pool/coin_102" twice and drops
// each copy under its parent at a random point of a 1280 x 720 area centred
// on the parent. Not placed in any shipped scene.
#include "platform/object.h"

class testdd : public zel::Component {
public:
    void update() override;

private:
    void spawn();
};
