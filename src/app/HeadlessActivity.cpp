/*
 * Passes a waiting quit question to the game's dialog, or answers no when none opens.
 */
#include "app/HeadlessActivity.h"

#include "content/menu/QuitQuestion.h"

namespace app {

void HeadlessActivity::put_question() {
    if (!question_) return;
    std::function<void(bool)> answer = std::move(question_);
    question_ = nullptr;
    if (!content::AskQuitInGame(answer)) answer(false);
}

}  // namespace app
