/*
 * Runs the content registrations once per process; later calls return at the static flag.
 */
#include "content/Content.h"

#include "content/ContentParts.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSegmentContent();
    RegisterBallContent();
    RegisterSoundContent();
    RegisterLoadScene();
    RegisterMenuScene();
    RegisterRunScene();
}
