#pragma once
// One level button of the level select (the template
// "Prefab/Shop/missonItem"): the level's number, and once the level is won
// a mark and a gold frame. A tap starts the level.
#include <cstdint>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MissonItemView : public zel::Component {
public:
    static constexpr const char* kWonFrame = "Texture/Ui/menu/frame_5";

    int32_t m_ind = 1;  // the level
    zel::Ref<zel::Text> m_txt;
    zel::Ref<zel::Image> m_selectSp;  // the won mark
    bool m_isClick = false;           // the button has started its level

    void start() override;
    // Bound to the button: starts level m_ind, once.
    void ClickStart();
};
