#pragma once
// Contract: the gem balance label. Put it on any object with m_Txt set; from
// its start it shows UserInfo.Gold of the live profile in plain digits and
// follows every "Coin_Reflush" on the event bus until it is destroyed. Its
// start brings up the game manager when nothing has yet.
#include <any>

#include "platform/object.h"
#include "platform/ui/text.h"

class CoinView : public zel::Component {
public:
    zel::Ref<zel::Text> m_Txt;

    void start() override;
    void on_destroy() override;

    void Reflush(const std::any& data);
    void InitEventListener();
    void RemoveEventListener();

private:
    bool m_listening = false;
};
