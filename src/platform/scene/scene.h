#pragma once
// Everything the 3D render data offers, in one include.
#include "platform/scene/camera.h"
#include "platform/scene/layers.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/render_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/skeleton.h"
#include "platform/scene/texture.h"
#include "platform/scene/trail_renderer.h"
