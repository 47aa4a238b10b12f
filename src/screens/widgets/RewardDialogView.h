#pragma once
// Contract: the reward dialog's view. At most one lives at a time
// (RewardDialogView::Instance()); m_Content is its content label, which the
// opener fills. It has no behaviour of its own.
#include "engine/base/ViewBase.h"
#include "platform/ui/text.h"

class RewardDialogView : public ViewBase<RewardDialogView> {
public:
    zel::Ref<zel::Text> m_Content;
};
