#pragma once
// Opens dialogs and overlays from code: a dialog template is made under the
// scene's dialog layer (the active object named "SecPage"), its buttons are
// wired to callbacks by the names of their objects ("button", "button1",
// "close", "sure"; a "tip" label takes the message), and a loading overlay
// goes on and off the overlay layer ("SecPageCanvas").
//
// Nothing is opened, and none is returned, when the layer is missing or the
// template cannot be made; that is logged. Main thread only. Callbacks are
// kept by the buttons of the dialog and die with it.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"
#include "platform/object.h"
#include "engine/text/Texts.h"

class PopDialogControl : public ControlsBase<PopDialogControl> {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kDialogLayer = "SecPage";
    static constexpr const char* kOverlayLayer = "SecPageCanvas";
    static constexpr const char* kDialogueBox = "Prefab/Public/DialogueBox";
    static constexpr const char* kTipsDialog = "Prefab/Public/TipsDialog";
    static constexpr const char* kLoading = "Prefab/Load/loading";
    static constexpr const char* kLoadingName = "loading(Clone)";

    zel::GameObject* popSecPageDialog(const std::string& path);
    // Every "button" runs func on click (when func is set).
    zel::GameObject* popSecPageDialog(const std::string& path, Callback func);
    // Without funca nothing is wired and the message is not shown; else the
    // "tip" labels show data, "button" runs func, "button1" and "close" run
    // funca.
    zel::GameObject* popSecPageDialog(const std::string& path, const std::string& data, Callback func,
                                      Callback funca);
    zel::GameObject* popDialogueBox();
    // The tips dialog with data as its message; "sure" runs func and "close"
    // runs closeFunc, and nothing is wired without func. Returns the dialog
    // (the design's form returns nothing; callers may ignore it).
    zel::GameObject* popTipsDialog(const std::string& data, Callback func, Callback closeFunc);
    // The same with a question from the catalogue, which follows the language.
    zel::GameObject* popTipsDialog(text::T question, Callback func, Callback closeFunc);

    void OpenLoading();
    // Takes one overlay away, if there is one.
    void CloseLoading();

    void popDialogLogic(zel::GameObject* go);
    // The third of the "-"-separated pieces ("3-17-250" gives "250"); empty
    // when there are fewer than three.
    static std::string getNumText(const std::string& data);

    // The active object of that name in the current scene, or null.
    static zel::GameObject* FindActive(const std::string& name);
    // Every active object of that name in root's hierarchy, root included.
    static std::vector<zel::GameObject*> FindAllActive(zel::GameObject& root, const std::string& name);
    // Adds fn to the click of every button on the active objects named name.
    static void WireButtons(zel::GameObject& root, const std::string& name, const Callback& fn);
};
