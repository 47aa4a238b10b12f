// Every segment the scripts can name exists, is built the way the run reads
// it, and keeps its traps inside the tube.
#include <set>

#include "progress/SaveDataManager.h"
#include "content/segments/SegmentDesigns.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/renderer.h"
#include "run/AppConst.h"
#include "run/LevelScript.h"
#include "run/motion/Roata1AnimationZ1.h"
#include "run/motion/Roata1AnimationZ2.h"
#include "segments_fixture.h"

using namespace segtest;
using namespace segment_geometry;

namespace {

// The ids the catalogue lists, and every id a shipped script names.
std::set<int> idsInUse() {
    // The catalogue comes to 27 ids: 7 here, then 7 from 20 to 26, 8 from 30 to 37 and 5 from 40
    // to 44. The set drops repeats, so script ids that are already listed do not change the count.
    std::set<int> ids{0, -1, 10, 50, 51, 60, 61};
    for (int i = 20; i <= 26; ++i) ids.insert(i);
    for (int i = 30; i <= 37; ++i) ids.insert(i);
    for (int i = 40; i <= 44; ++i) ids.insert(i);
    // Must come before the loops, which read the lists that parsing prepares. Otherwise only the
    // ids written out above would be returned.
    LevelScript::parseAllScripts();
    for (const auto* lists : {&AppConst::m_missonDatas, &AppConst::m_missonRelADatas})
        for (const MissionList& l : *lists)
            for (const MissionData& d : l.m_list) ids.insert(d.tunId);
    return ids;
}

// Vertices of a renderer's mesh in the segment root's space.
std::vector<zel::Vec3> inSegment(const zel::MeshRenderer& r, const zel::GameObject& root) {
    // Read from right to left: from the mesh to the world, then from the world to the root. The
    // result does not depend on where the segment stands, and it includes the offset and turn of
    // each parent in between.
    const zel::Mat4 toRoot = glm::inverse(root.transform().world_matrix()) * r.transform().world_matrix();
    std::vector<zel::Vec3> out;
    // The fourth component is 1 so that the translation applies as well; with 0 the points would
    // only be turned and scaled.
    for (const zel::Vec3& p : r.mesh->positions) out.push_back(zel::Vec3(toRoot * zel::Vec4(p, 1)));
    return out;
}

class SegmentCatalogue : public ContentTest {};

TEST_F(SegmentCatalogue, EveryIdInUseHasAPrefabWithATunnelViewAndATube) {
    const std::set<int> ids = idsInUse();
    // A script that names a new id makes the set larger than 27 and fails here, before the loop
    // tries to load its prefab.
    EXPECT_EQ(ids.size(), 27u) << "the scripts name no segment beyond the catalogue";
    for (int id : ids) {
        SCOPED_TRACE(id);
        TunnelView* v = segment(id);
        // segment() gives null both for a prefab that does not exist and for one without a
        // TunnelView, so this one check covers both.
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->m_MeshRenderer);
        // Compares pointers, not shapes: the tube has to be the one shared mesh resource and not
        // an equal copy.
        EXPECT_EQ(v->m_MeshRenderer->mesh, zel::Resources::load<zel::Mesh>("Mesh_Object/Tunnel_Mesh/Tube"));
        const zel::Bounds b = v->m_MeshRenderer->mesh->bounds;
        EXPECT_NEAR(b.min.z, 0, 1e-4);
        EXPECT_NEAR(b.max.z, kSegmentLength, 1e-4);
        EXPECT_EQ(v->m_textureInd, 1);
        // Destroying the segment and then running a frame clears the world, so segments do not
        // pile up at the origin from one id to the next.
        zel::destroy(v->game_object());
        world->frame(kDt);
    }
}

TEST_F(SegmentCatalogue, TrapSegmentsHoldTaggedMeshVolumesAndOnePointBehindThem) {
    for (const SegmentDesign& d : segment_designs()) {
        SCOPED_TRACE(d.id);
        TunnelView* v = segment(d.id);
        ASSERT_NE(v, nullptr);
        zel::GameObject* root = v->game_object();
        ASSERT_TRUE(v->m_trapObj);
        EXPECT_EQ(v->m_trapObj->transform().local_position(), zel::Vec3(0, 0, 0)) << "the trap turns about the axis";
        EXPECT_EQ(v->m_trapObj->transform().parent(), &root->transform());
        ASSERT_FALSE(v->m_TrapMeshRenderer.empty());

        // Remembers the objects the view lists, to be compared later with those that carry the
        // tag.
        std::set<zel::GameObject*> listed;
        // Starts below any real vertex, so the first one replaces it. It ends as the far end of
        // the whole trap, over all its pieces.
        float trapMaxZ = -1e9f;
        for (auto& ref : v->m_TrapMeshRenderer) {
            zel::MeshRenderer* r = ref.get();
            ASSERT_NE(r, nullptr);
            zel::GameObject* g = r->game_object();
            listed.insert(g);
            EXPECT_EQ(g->tag(), "Trap");
            EXPECT_FALSE(g->active_self()) << "hidden until revealed";
            auto* mc = g->get_component<zel::MeshCollider>();
            ASSERT_NE(mc, nullptr);
            ASSERT_NE(mc->mesh, nullptr);
            // The volume is the very mesh the player sees.
            ASSERT_EQ(mc->mesh->triangles().size(), r->mesh->triangle_count());
            // Compares one corner of every 37th triangle to keep the loop short: triangle 37
            // starts at index 111. The equal counts asserted above keep both lookups in range.
            for (size_t t = 0; t < r->mesh->triangle_count(); t += 37)
                EXPECT_EQ(mc->mesh->triangles()[t].a, r->mesh->positions[r->mesh->indices[3 * t]]);
            bool underTrap = false;
            // Climbs all the way up instead of looking at the direct parent, because a piece may
            // hang under a mover that itself sits under the trap.
            for (zel::Transform* p = g->transform().parent(); p; p = p->parent())
                underTrap |= p == &v->m_trapObj->transform();
            EXPECT_TRUE(underTrap);
            for (const zel::Vec3& p : inSegment(*r, *root)) {
                // The distance from the axis. A piece may sink into the wall of the tube by the
                // wall's thickness, but not stick out beyond it.
                EXPECT_LE(std::hypot(p.x, p.y), kTubeRadius + kTubeWallThickness);
                EXPECT_GE(p.z, kTrapZoneBegin);
                EXPECT_LE(p.z, kTrapZoneEnd);
                trapMaxZ = std::max(trapMaxZ, p.z);
            }
        }
        // The check in the other direction: a tagged object that the view does not list would have
        // missed all the checks in the loop above.
        for (zel::GameObject* g : tagged(root, "Trap")) EXPECT_TRUE(listed.count(g)) << g->name();

        const auto points = tagged(root, "Point");
        ASSERT_EQ(points.size(), 1u);
        auto* box = points[0]->get_component<zel::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float pz = points[0]->transform().local_position().z;
        // The ball first touches the near face of the box when its centre is one radius before it.
        // That place must lie beyond the last vertex of the trap, so a point only counts once the
        // trap is passed.
        EXPECT_GT(pz - box->size.z / 2, trapMaxZ + kBallRadius) << "the ball crosses the point after the trap";
        EXPECT_LT(pz + box->size.z / 2, kSegmentLength);
        // At least as wide and as high as the tube, so that the ball meets it at whatever angle it
        // is steered to.
        EXPECT_GE(box->size.x, 2 * kTubeRadius);
        EXPECT_GE(box->size.y, 2 * kTubeRadius);
        EXPECT_TRUE(tagged(root, "End").empty());
        EXPECT_FALSE(v->m_efObj);
        zel::destroy(root);
        world->frame(kDt);
    }
}

TEST_F(SegmentCatalogue, PlainAndEndSegmentsHoldNoTrapAndOnlyTheEndHasTheFinish) {
    TunnelView* plain = segment(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->m_trapObj);
    EXPECT_TRUE(plain->m_TrapMeshRenderer.empty());
    for (const char* tag : {"Trap", "Point", "End", "Score"}) EXPECT_TRUE(tagged(plain->game_object(), tag).empty());

    TunnelView* end = segment(-1);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->m_TrapMeshRenderer.empty());
    EXPECT_TRUE(tagged(end->game_object(), "Trap").empty());
    EXPECT_TRUE(tagged(end->game_object(), "Point").empty()) << "the finish sets the progress itself";
    const auto ends = tagged(end->game_object(), "End");
    ASSERT_EQ(ends.size(), 1u);
    auto* box = ends[0]->get_component<zel::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->size.x, 2 * kTubeRadius);
    EXPECT_GE(box->size.y, 2 * kTubeRadius);
    const float z = ends[0]->transform().local_position().z;
    // Strictly between the two ends, so the finish is reached inside this segment and not on the
    // seam with a neighbour.
    EXPECT_GT(z, 0);
    EXPECT_LT(z, kSegmentLength);
}

TEST_F(SegmentCatalogue, WinShowsTheFinishCelebration) {
    TunnelView* end = segment(-1);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->m_efObj);
    EXPECT_FALSE(end->m_efObj->active_in_hierarchy());
    // No frame runs between the event and the next check, so the effect has to be switched on
    // within this call.
    EventsMgr::Instance().TriggerEvent("TunnelEf_Show");
    EXPECT_TRUE(end->m_efObj->active_in_hierarchy());
    // 30 frames of 0.02 s give the particle systems 0.6 s to emit something; right after being
    // switched on they may still be empty.
    for (int i = 0; i < 30; ++i) world->frame(kDt);
    size_t particles = 0;
    for (auto* ps : end->m_efObj->get_components_in_children<zel::ParticleSystem>()) particles += ps->particle_count();
    EXPECT_GT(particles, 0u);
}

TEST_F(SegmentCatalogue, InstancesShareTheirMeshesVolumesAndTextures) {
    // Set before the segments are made, because they take their skin from the profile. Index 9
    // must lead to the Tube9 texture checked at the end.
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 9;
    TunnelView* a = segment(33);
    TunnelView* b = segment(33);
    TunnelView* c = segment(0);
    ASSERT_TRUE(a && b && c);
    // Equal sizes are asserted first, since the loop uses the index of one list in the other.
    ASSERT_EQ(a->m_TrapMeshRenderer.size(), b->m_TrapMeshRenderer.size());
    for (size_t i = 0; i < a->m_TrapMeshRenderer.size(); ++i) {
        zel::GameObject* ga = a->m_TrapMeshRenderer[i]->game_object();
        zel::GameObject* gb = b->m_TrapMeshRenderer[i]->game_object();
        EXPECT_EQ(a->m_TrapMeshRenderer[i]->mesh, b->m_TrapMeshRenderer[i]->mesh);
        EXPECT_EQ(ga->get_component<zel::MeshCollider>()->mesh, gb->get_component<zel::MeshCollider>()->mesh);
        EXPECT_EQ(a->m_TrapMeshRenderer[i]->material()->main_texture(),
                  b->m_TrapMeshRenderer[i]->material()->main_texture());
    }
    // A trap segment and a plain one also share the tube and its skin, not just two segments with
    // the same id.
    EXPECT_EQ(a->m_MeshRenderer->mesh, c->m_MeshRenderer->mesh);
    EXPECT_EQ(a->m_MeshRenderer->material()->main_texture(), c->m_MeshRenderer->material()->main_texture());
    EXPECT_EQ(c->m_MeshRenderer->material()->main_texture(),
              zel::Resources::load<zel::Texture>("Mesh_Object/Tunnel_Tex/Tube9"));
}

TEST_F(SegmentCatalogue, MoversCarryEveryPieceOfTheirTrap) {
    for (int id : {60, 61}) {
        SCOPED_TRACE(id);
        TunnelView* v = segment(id);
        ASSERT_NE(v, nullptr);
        zel::Transform& trap = v->m_trapObj->transform();
        // With a single child, whatever turns the mover turns the whole trap, and nothing can be
        // left standing beside it.
        ASSERT_EQ(trap.child_count(), 1u);
        zel::GameObject* mover = trap.child(0)->game_object();
        // The two ids differ in the component that turns them: 60 needs the Z2 variant and 61 the
        // Z1 variant.
        const bool rotates = id == 60 ? mover->get_component<Roata1AnimationZ2>() != nullptr
                                      : mover->get_component<Roata1AnimationZ1>() != nullptr;
        EXPECT_TRUE(rotates);
        // Each piece carries its own collider, so as a direct child of the mover the visible shape
        // and its volume turn together.
        for (auto& r : v->m_TrapMeshRenderer) EXPECT_EQ(r->transform().parent(), &mover->transform());
    }
}

TEST_F(SegmentCatalogue, TheTwentyTubeSkinsLookClearlyDifferent) {
    std::vector<std::shared_ptr<zel::Texture>> tex;
    for (int i = 1; i <= 20; ++i) {
        // Skins are numbered from 1 and the vector from 0, which is why the messages below add 1
        // to both indices.
        tex.push_back(zel::Resources::load<zel::Texture>(TunnelView::TexturePath(i)));
        ASSERT_NE(tex.back(), nullptr) << i;
        EXPECT_EQ(tex.back()->wrap, zel::WrapMode::Repeat);
    }
    // One past the end must find nothing, so a twenty-first skin cannot be added without this test
    // being extended.
    EXPECT_EQ(zel::Resources::load<zel::Texture>(TunnelView::TexturePath(21)), nullptr);
    // Compares each pair once, 190 in all. A distance of 0.09 is a mean difference of about 23 of
    // 255 levels per colour channel.
    for (size_t i = 0; i < tex.size(); ++i)
        for (size_t j = i + 1; j < tex.size(); ++j)
            EXPECT_GT(textureDistance(*tex[i], *tex[j]), 0.09f) << "Tube" << i + 1 << " and Tube" << j + 1;
}

TEST_F(SegmentCatalogue, TheGemHangsAtTheBallsDistanceClearOfEveryTrap) {
    // Made without a segment, so the positions below are measured from the start of the trap
    // segment the gem belongs to. The second instance is only there for the sharing checks.
    zel::GameObject* a = zel::Resources::instantiate(TunnelView::kGemPath);
    zel::GameObject* b = zel::Resources::instantiate(TunnelView::kGemPath);
    ASSERT_TRUE(a && b);
    const auto scores = tagged(a, "Score");
    ASSERT_EQ(scores.size(), 1u);
    ASSERT_NE(scores[0]->get_component<zel::SphereCollider>(), nullptr);
    const zel::Vec3 p = scores[0]->transform().position();
    // The gem hangs as far from the axis as the ball rolls, so steering to its angle is enough to
    // reach it.
    EXPECT_NEAR(std::hypot(p.x, p.y), kBallPathRadius, 1e-4);
    // In the plain segment after the trap's: past this segment's end.
    EXPECT_GT(p.z - kGemRadius, kSegmentLength);
    // The trap segment and the plain one after it take up two lengths, and the next trap can begin
    // kTrapZoneBegin further on. The far side of the gem has to end before that.
    EXPECT_LT(p.z + kGemRadius, kSegmentLength + kTrapZoneBegin + kSegmentLength);
    auto* ra = a->get_component_in_children<zel::MeshRenderer>();
    auto* rb = b->get_component_in_children<zel::MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->mesh, rb->mesh);
    EXPECT_EQ(ra->shared_material(), rb->shared_material());
}

}  // namespace
