/*
 * Holds the table of scripted trap segments and the lookups over it. Each piece is stored as a
 * function that builds its mesh, so making the table creates no geometry; that happens when the
 * function is called. The table is made on the first request and shared by reference from then on.
 * Angles run from +x towards +y, so 90 is the top of the tube and 270 is where the ball rests.
 * Grates and crowns are described by what is left out, since the missing parts form the way
 * through.
 */
#include "content/segments/SegmentDesigns.h"

#include <algorithm>

#include "content/procedural/MeshKit.h"
#include "content/segments/TrapShapes.h"

using trap_shapes::Gap;

namespace {

// Beam offsets of a full grate: bars 0.6 wide with 0.6 between them, too
// narrow for the ball anywhere.
constexpr float kBarWidth = 0.6f;
// Beams number -3 to 3 lie at -3.6 to 3.6. The outer ones reach 3.9, just short of the inner wall
// at 4.0.
constexpr float kBarStep = 1.2f;

// Leaving out {2, 3} gives -3.6, -2.4, -1.2, 0 and 1.2. The last beam ends at 1.5, which leaves
// 2.5 open up to the wall. Numbers outside -3 to 3 have no effect.
std::vector<float> grate_without(std::initializer_list<int> missing) {
    std::vector<float> out;
    for (int k = -3; k <= 3; ++k)
        if (std::find(missing.begin(), missing.end(), k) == missing.end())
            out.push_back(static_cast<float>(k) * kBarStep);
    return out;
}

// A crown of count cones at equal spacing starting from first, with the
// listed ones left out.
std::vector<float> crown(int count, float first, std::initializer_list<int> missing) {
    // With 15 cones from 90 the step is 24 degrees. Leaving out 14, 0 and 1 removes 66, 90 and
    // 114, so the neighbours at 42 and 138 frame an opening centred on first. Angles are not
    // wrapped and may pass 360.
    std::vector<float> out;
    for (int k = 0; k < count; ++k)
        if (std::find(missing.begin(), missing.end(), k) == missing.end())
            out.push_back(first + 360.0f * static_cast<float>(k) / static_cast<float>(count));
    return out;
}

TrapPiece piece(std::function<std::shared_ptr<zel::Mesh>()> build) { return TrapPiece{std::move(build)}; }

// Without a motion the pieces hang directly under the trap root; with one, build_design puts a
// rotator in between.
SegmentDesign design(int id, std::string family, TrapLook look, std::vector<TrapPiece> pieces,
                     std::optional<TrapMotion> motion = std::nullopt) {
    SegmentDesign d;
    d.id = id;
    d.family = std::move(family);
    d.look = look;
    d.pieces = std::move(pieces);
    d.motion = motion;
    return d;
}

std::vector<SegmentDesign> build_designs() {
    using namespace trap_shapes;
    std::vector<SegmentDesign> all;

    // Gate: one wall across the tube, open at the top.
    all.push_back(design(10, "gate", TrapLook::Gate,
                         {piece([] { return ring_with_gaps({{90, 80}}, 9.5f, 0.8f, 1.4f); })}));

    // Blocks.
    all.push_back(design(20, "blocks", TrapLook::Block, {piece([] { return arc(180, 180, 8, 3, 2.0f); })}));
    // The blocks cover 35 to 145 and 215 to 325, which leaves 70 degrees open around 0 and around
    // 180.
    all.push_back(design(21, "blocks", TrapLook::Block,
                         {piece([] { return arc(35, 110, 8, 3, 2.0f); }),
                          piece([] { return arc(215, 110, 8, 3, 2.0f); })}));
    // Three blocks of 65 degrees leave three openings of 55, centred on 30, 150 and 270.
    all.push_back(design(22, "blocks", TrapLook::Block,
                         {piece([] { return arc(57.5f, 65, 8.5f, 2, 2.0f); }),
                          piece([] { return arc(177.5f, 65, 8.5f, 2, 2.0f); }),
                          piece([] { return arc(297.5f, 65, 8.5f, 2, 2.0f); })}));
    // Covers 135 to 405, so the opening is 45 to 135 and has to be held from z 6 to 14.
    all.push_back(design(23, "blocks", TrapLook::Block, {piece([] { return arc(135, 270, 6, 8, 2.4f); })}));
    // The first wall is open from 25 to 155, the second from 135 to 265. Only 135 to 155 is open
    // in both.
    all.push_back(design(24, "blocks", TrapLook::Block,
                         {piece([] { return arc(155, 230, 5, 2.5f, 2.0f); }),
                          piece([] { return arc(265, 230, 12, 2.5f, 2.0f); })}));
    // Each opening is 110 degrees wide and lies 50 degrees further round than the one before:
    // centres 40, 90 and 140.
    all.push_back(design(25, "blocks", TrapLook::Block,
                         {piece([] { return arc(95, 250, 5, 1.5f, 2.0f); }),
                          piece([] { return arc(145, 250, 9, 1.5f, 2.0f); }),
                          piece([] { return arc(195, 250, 13, 1.5f, 2.0f); })}));
    all.push_back(design(26, "blocks", TrapLook::Block,
                         {piece([] {
                             return ring_with_gaps({{45, 45}, {135, 45}, {225, 45}, {315, 45}}, 9.5f, 3, 2.2f);
                         })}));

    // Bars.
    all.push_back(design(30, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({2, 3}), 10, kBarWidth); })}));
    // Beams end at 2.7 on both sides, leaving 1.3 to the wall for a ball 1.0 across.
    all.push_back(design(31, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({-3, 3}), 10, kBarWidth); })}));
    // The slot between the beams at -2.4 and 2.4 is 4.2 wide, and the ball can use either end of
    // it.
    all.push_back(design(32, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({-1, 0, 1}), 10, kBarWidth); })}));
    // Each grate leaves one half of the tube free, and crossed they leave a quarter. At 9.7 and
    // 10.3, beams 0.6 deep touch back to back without overlapping.
    all.push_back(design(33, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({1, 2, 3}), 9.7f, kBarWidth); }),
                          piece([] { return grate(90, grate_without({-1, -2, -3}), 10.3f, kBarWidth); })}));
    // The same grate twice, the second turned by 90 degrees and 7 units further on.
    all.push_back(design(34, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({2, 3}), 6.5f, kBarWidth); }),
                          piece([] { return grate(90, grate_without({2, 3}), 13.5f, kBarWidth); })}));
    all.push_back(design(35, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({-3, -2, 2, 3}), 10, kBarWidth); })}));
    // Three beams through the axis make six spokes with 60 degrees between them.
    all.push_back(design(36, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, {0}, 10, kBarWidth); }),
                          piece([] { return grate(60, {0}, 10, kBarWidth); }),
                          piece([] { return grate(120, {0}, 10, kBarWidth); })}));
    all.push_back(design(37, "bars", TrapLook::Bar,
                         {piece([] { return grate(0, grate_without({2, 3}), 6.5f, kBarWidth); }),
                          piece([] { return grate(70, grate_without({1, 2, 3}), 12.5f, kBarWidth); })}));

    // Spikes.
    all.push_back(design(40, "spikes", TrapLook::Spike,
                         {piece([] { return spikes(crown(15, 90, {14, 0, 1}), 10, 0.7f, 2.0f); })}));
    // The second opening is centred on 162, 72 degrees round from the first.
    all.push_back(design(41, "spikes", TrapLook::Spike,
                         {piece([] { return spikes(crown(15, 90, {14, 0, 1}), 7, 0.7f, 2.0f); }),
                          piece([] { return spikes(crown(15, 162, {14, 0, 1}), 13, 0.7f, 2.0f); })}));
    all.push_back(design(42, "spikes", TrapLook::Spike,
                         {piece([] {
                             auto out = std::make_shared<zel::Mesh>();
                             // Four cones behind one another at three angles form rails, merged
                             // into one mesh so that they count as a single piece.
                             for (float z : {5.0f, 8.0f, 11.0f, 14.0f})
                                 meshkit::append(*out, *spikes({90, 210, 330}, z, 0.7f, 2.0f));
                             return out;
                         })}));
    // Sixteen cones stand 22.5 degrees apart; the two groups left out open the crown around 90 and
    // around 270.
    all.push_back(design(43, "spikes", TrapLook::Spike,
                         {piece([] { return spikes(crown(16, 90, {15, 0, 1, 7, 8, 9}), 10, 0.7f, 2.0f); })}));
    // The second crown is turned by half a step, so its cones stand in line with the first one's
    // openings.
    all.push_back(design(44, "spikes", TrapLook::Spike,
                         {piece([] { return spikes(crown(6, 0, {}), 6.5f, 0.55f, 1.8f); }),
                          piece([] { return spikes(crown(6, 30, {}), 12.5f, 0.55f, 1.8f); })}));

    // Channels.
    all.push_back(design(50, "channels", TrapLook::Channel,
                         {piece([] { return arc(305, 290, 4, 11, 2.6f); })}));
    // Eleven slices carry the channel's centre from 240 to 300, 6 degrees per slice.
    all.push_back(design(51, "channels", TrapLook::Channel,
                         {piece([] { return twisted_sleeve(240, 300, 70, 4, 15, 2.6f, 1.0f); })}));

    // Movers: the content rotator turns the pieces under the trap root.
    TrapMotion spin;
    spin.kind = TrapMotion::Kind::Spin;
    spin.duration = 4;
    all.push_back(design(60, "movers", TrapLook::Mover,
                         {piece([] { return ring_with_gaps({{90, 80}, {270, 80}}, 9.5f, 0.8f, 1.4f); })}, spin));
    // A fresh motion, so nothing set for the spin carries over.
    TrapMotion swing;
    swing.kind = TrapMotion::Kind::Swing;
    swing.duration = 0.9f;
    swing.pause = 0.3f;
    all.push_back(design(61, "movers", TrapLook::Mover,
                         {piece([] { return ring_with_gaps({{270, 80}}, 9.5f, 0.8f, 1.4f); })}, swing));
    return all;
}

}  // namespace

const std::vector<SegmentDesign>& segment_designs() {
    // The list is const and lives until the program ends, so references and design pointers taken
    // from it stay valid.
    static const std::vector<SegmentDesign> designs = build_designs();
    return designs;
}

// Returns null for ids without a design, which includes 0 and -1.
const SegmentDesign* find_segment_design(int id) {
    for (const auto& d : segment_designs())
        if (d.id == id) return &d;
    return nullptr;
}

std::vector<int> segment_catalogue_ids() {
    // The plain and the end segment have no design, so their ids are put in by hand.
    std::vector<int> ids{0, -1};
    for (const auto& d : segment_designs()) ids.push_back(d.id);
    return ids;
}
