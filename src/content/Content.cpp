#include "content/Content.h"

#include "content/ContentParts.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSegmentContent();
    RegisterBallContent();
    RegisterLoadScene();
    RegisterMenuScene();
    RegisterRunScene();
}
