#pragma once
// Registers every authored scene, prefab and asset in the resource store and
// the scene registry. Safe to call more than once.
void RegisterContent();
