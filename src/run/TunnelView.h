#pragma once
// The component at the root of every tunnel segment. It dresses the segment
// when it starts (tube skin texture, the trap's extra turn, the trap colour,
// traps hidden), reveals the traps when the track builder asks (showing them,
// starting their one-time turn and, in the endless run, sometimes placing a
// gem) and shows the segment's effect object when the level is won.
//
// The track builder hands over m_trapInd, m_rotaVal and m_rataSpeedInd right
// after instantiating the segment; the set-up runs at the segment's start(),
// so it sees them.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace zel {
class MeshRenderer;
}

class TunnelView : public zel::Component {
public:
    // Authored in the segment resource.
    zel::Ref<zel::GameObject> m_trapObj;  // root of the trap, on the tube axis; may be none
    zel::Ref<zel::GameObject> m_efObj;    // shown when the level is won; may be none
    zel::Ref<zel::MeshRenderer> m_MeshRenderer;                // the tube that takes the skin texture
    std::vector<zel::Ref<zel::MeshRenderer>> m_TrapMeshRenderer;  // the trap meshes; may be empty

    int32_t m_textureInd = 1;    // tube skin whose texture is applied; set at set-up
    int32_t m_trapInd = 1;       // segment id or kind number from the track builder
    int32_t m_rotaVal = 0;       // extra turn of the trap, degrees (token's rtoVal)
    int32_t m_rataSpeedInd = 1;  // trap motion variant (token's rtoInd), 0 = none

    // The set-up, in the order the segment needs it.
    void start() override;
    // Drops the "TunnelEf_Show" subscription.
    void on_destroy() override;

    // The reveal: shows the traps, starts their turn, maybe places a gem.
    void ShowTrap();
    // Listener of "TunnelEf_Show"; the argument is not used.
    void showEf(const std::any& data);
    // Gives every trap mesh that colour. With the colour-blind palette on the
    // traps are drawn flat, so the light cannot shade a face back towards
    // the tube's colour: what the palette chose is what the player sees.
    void PaintTraps(zel::Color c);
    // Applies the texture of the tube skin in effect again.
    void Reflush();

    // "Mesh_Object/Tunnel_Tex/Tube" + ind, no leading zeros.
    static std::string TexturePath(int ind);
    // The resource of the gem a revealed segment may place.
    static constexpr const char* kGemPath = "Mesh_Object/Ball_Prefab/Ball_Gem_01";

    // The one-time turn that the reveal gives each motion variant.
    struct TrapTurn {
        int32_t rVal;
        int32_t rrVal;
        float duration;
    };
    static TrapTurn TrapTurnFor(int32_t rataSpeedInd);

private:
    bool m_listening = false;
};
