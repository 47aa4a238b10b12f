#pragma once
// Receives the host activity's answers as messages by name and hands them to
// the bridge. One lives on the orchestrator's surviving object.
#include <string_view>

#include "engine/base/ViewBase.h"

class AndroidHelper : public ViewBase<AndroidHelper> {
public:
    void AdCompleteCallback();
    void AdSkipCallback();
    void AdErrorCallback();

    // Delivers a message to the registered helper, as the activity does.
    // False (logged) when no helper is alive or the name is unknown.
    static bool SendMessage(std::string_view message);
};
