#pragma once
// Keeps particles and skeletons drawing over (or under) the interface
// around them: every frame, every renderer below each object under this one
// (itself included) that carries a particle system or a skeleton is either
// pinned to `order` (a negative order) or, while its sorting order is still
// below `order`, raised by `order`.
#include "platform/object.h"

class ParticalDepth : public zel::Component {
public:
    int order = 0;

    void update() override;
};
