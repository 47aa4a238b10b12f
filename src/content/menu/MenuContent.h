#pragma once
// The menu's templates in the resource store: the help page and the four
// dialog templates. Calling either again changes nothing.
void RegisterHelpPage();         // menu_names::kHelpPage
void RegisterDialogTemplates();  // "Prefab/Public/DialogueBox", "Prefab/Public/TipsDialog",
                                 // "Prefab/Load/loading", "Prefab/Ui/ShowText"

namespace zel {
class Transform;
}
// The two layers the dialog service looks for, "SecPage" (under canvas,
// over everything else on it; add it last) and "SecPageCanvas" (an overlay
// canvas of its own, over every other canvas).
void BuildDialogLayers(zel::Transform* canvas, zel::Transform* sceneRoot);
