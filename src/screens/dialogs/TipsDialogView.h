#pragma once
// The tips dialog's own references: its message and its confirm button's
// picture. The dialog's buttons are wired by PopDialogControl.
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class TipsDialogView : public zel::Component {
public:
    zel::Ref<zel::Text> m_Content;
    zel::Ref<zel::Image> m_SureImg;
};
