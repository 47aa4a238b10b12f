#pragma once
// Turns the text label on its object into an underlined link: one second
// after start, a copy of the label named "Underline" is laid over it, filled
// with as many "_" as span the label's text (at least one), and a button on
// the label runs onButtonClick(), which logs "onClick".
#include <functional>

#include "platform/object.h"
#include "platform/ui/text.h"

class LinkButton : public zel::Component {
public:
    zel::Ref<zel::Text> linkText;

    void awake() override;
    void start() override;

    void Create();
    // The underline and the button for any label; nothing without a label.
    static void CreateLink(zel::Text* text, std::function<void()> onClick);
    void onButtonClick();
};
