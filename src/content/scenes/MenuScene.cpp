#include "content/ContentParts.h"

// Filled in as the content is authored.
void RegisterMenuScene() {}
