/*
 * Stores target minus own position once, then subtracts it from the target's position each frame;
 * without a target nothing moves.
 */
#include "run/motion/CameraFlow.h"

void CameraFlow::start() {
    if (auto* t = target.get()) offset = t->transform().position() - transform().position();
}

void CameraFlow::late_update() {
    if (auto* t = target.get()) transform().set_position(t->transform().position() - offset);
}
