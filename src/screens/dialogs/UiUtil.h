#pragma once
// A floating text placed from code: the "Prefab/Ui/ShowText" template under
// a parent, at a world position, with its text, size and colour.
#include <cstdint>
#include <string>

#include "engine/base/Singleton.h"
#include "platform/math.h"
#include "platform/object.h"

class UiUtil : public Util::Singleton<UiUtil> {
public:
    static constexpr const char* kShowText = "Prefab/Ui/ShowText";

    // White text. Returns the text's object, null when the template is missing.
    zel::GameObject* ShowText(zel::Transform* tra, const zel::Vec3& pos, const std::string& txt, int size);
    // colorint is 0xRRGGBB, drawn opaque.
    zel::GameObject* ShowText(zel::Transform* tra, const zel::Vec3& pos, const std::string& txt, uint32_t colorint,
                              int size);
};
