#pragma once
// What colour and alpha tweens animate: anything that shows a colour (an
// interface image or text, a material) implements this.
//
// Lifetime: when the implementer is also a zel::Object (a component), a tween
// on it dies with it. Any other implementer must outlive its tweens: hand it
// over as a shared_ptr (the tween then holds it weakly) or link the tween to
// the object that owns it.
#include "platform/math.h"

namespace zel {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color get_color() const = 0;
    virtual void set_color(const Color& c) = 0;
};

}  // namespace zel
