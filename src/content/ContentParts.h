#pragma once
// One registration function per room of the content folder.
void RegisterSegmentContent();  // segments/: tunnel segment prefabs and the gem
void RegisterBallContent();     // balls/: ball models and their shatter effects
void RegisterLoadScene();       // scenes/: the loading scene
void RegisterMenuScene();       // scenes/: "MainMenuView"
void RegisterRunScene();        // scenes/: "MainView" with its panels
void RegisterSoundContent();    // sounds/: the five sounds and the sound player template
