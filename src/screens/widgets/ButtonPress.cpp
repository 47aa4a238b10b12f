#include "screens/widgets/ButtonPress.h"

#include "platform/log.h"
#include "platform/time.h"

float ButtonGameTime() { return static_cast<float>(zel::time().time); }

void ButtonPress::beginPress() {
    isDown = true;
    lastIsDownTime = ButtonGameTime();
}

// Ending the press once it is logged is what keeps the log to one line.
void ButtonPress::update() {
    if (!isDown || ButtonGameTime() - lastIsDownTime <= delay) return;
    zel::log::info("长按");
    lastIsDownTime = ButtonGameTime();
    isDown = false;
}
