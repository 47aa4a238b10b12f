#include "content/menu/QuitQuestion.h"

#include <memory>

#include "content/menu/MenuNames.h"
#include "platform/object.h"
#include "platform/world.h"
#include "screens/dialogs/PopDialogControl.h"
#include "screens/widgets/SecPageClose.h"

namespace content {
namespace {

struct Reply {
    std::function<void(bool)> answer;
    zel::Ref<zel::GameObject> dialog;

    void operator()(bool yes) {
        if (!answer) return;
        auto a = std::move(answer);
        answer = nullptr;
        // A no closes the dialog; its own close button animates that away when
        // it carries a page close.
        if (!yes)
            if (zel::GameObject* d = dialog.get(); d && !d->get_component_in_children<SecPageClose>()) zel::destroy(d);
        a(yes);
    }
};

// Answers no for a dialog that is destroyed before the player answered,
// unless the game is ending with it: then there is nobody left to go on
// playing, nor to hear the answer.
class UnansweredIsNo : public zel::Component {
public:
    std::shared_ptr<Reply> reply;
    void on_destroy() override {
        if (reply && !world().ending()) (*reply)(false);
    }
};

}  // namespace

bool AskQuitInGame(std::function<void(bool)>& answer) {
    if (!answer || !PopDialogControl::FindActive(PopDialogControl::kDialogLayer)) return false;
    auto reply = std::make_shared<Reply>();
    reply->answer = std::move(answer);
    answer = nullptr;
    zel::GameObject* dialog = PopDialogControl::Instance().popTipsDialog(
        text::T::QuitQuestion, [reply] { (*reply)(true); }, [reply] { (*reply)(false); });
    if (!dialog) {
        answer = std::move(reply->answer);
        return false;
    }
    reply->dialog.reset(dialog);
    dialog->add_component<UnansweredIsNo>()->reply = reply;
    return true;
}

}  // namespace content
