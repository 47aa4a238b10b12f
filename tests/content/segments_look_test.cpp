// How the trap pieces look beyond their volumes: the dark line round each.
#include "content/segments/SegmentAssets.h"
#include "content/segments/SegmentDesigns.h"
#include "platform/scene/material.h"
#include "platform/scene/renderer.h"
#include "segments_fixture.h"

using namespace segtest;

TEST_F(ContentTest, EveryTrapPieceHasALineRoundItThatShowsWithItAndNeverCollides) {
    for (const SegmentDesign& d : segment_designs()) {
        SCOPED_TRACE(d.id);
        TunnelView* v = segment(d.id);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->m_TrapMeshRenderer.size(), d.pieces.size());
        for (auto& ref : v->m_TrapMeshRenderer) {
            zel::MeshRenderer* piece = ref.get();
            ASSERT_NE(piece, nullptr);
            ASSERT_EQ(piece->transform().child_count(), 1u);
            zel::GameObject* edge = piece->transform().child(0)->game_object();
            auto* r = edge->get_component<zel::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->mesh, nullptr);
            EXPECT_EQ(edge->get_component<zel::Collider>(), nullptr);
            EXPECT_NE(edge->tag(), "Trap");
            // Inside out and a little larger, so only its rim shows round the piece.
            EXPECT_FLOAT_EQ(r->shared_material()->get_float("_Cull", 2), 1);
            EXPECT_EQ(r->mesh->triangle_count(), piece->mesh->triangle_count());
            const zel::Bounds a = piece->mesh->bounds, b = r->mesh->bounds;
            for (int k = 0; k < 3; ++k) {
                EXPECT_LT(b.min[k], a.min[k] + 1e-4f);
                EXPECT_GT(b.max[k], a.max[k] - 1e-4f);
                EXPECT_LT(b.max[k] - b.min[k], a.max[k] - a.min[k] + 2 * segment_assets::kTrapEdgeWidth + 1e-3f);
            }
            // The segment hides its traps until the reveal; the line goes with them.
            EXPECT_FALSE(edge->active_in_hierarchy());
        }
        v->ShowTrap();
        for (auto& ref : v->m_TrapMeshRenderer)
            EXPECT_TRUE(ref->transform().child(0)->game_object()->active_in_hierarchy());
        // The trap colour stays on the pieces; the line keeps its own.
        EXPECT_NE(v->m_TrapMeshRenderer[0]->transform().child(0)->game_object()->get_component<zel::MeshRenderer>()
                      ->shared_material(),
                  v->m_TrapMeshRenderer[0]->shared_material());
        zel::destroy(v->game_object());
        world->frame(kDt);
    }
}
