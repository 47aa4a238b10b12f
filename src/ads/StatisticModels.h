#pragma once
#include "platform/object.h"

// Placed in scenes by the original layout; it has no behaviour.
class StatisticModels : public zel::Component {};
