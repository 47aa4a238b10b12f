// Canvases in camera space: where their models stand in the world, and
// where they come in the drawing order.
#include "platform/scene/render_list.h"
#include "platform/scene/scene.h"
#include "platform/ui_fixture.h"

using namespace ui_test;

namespace {

// A camera at the origin looking along +z and a camera-space canvas 100
// units in front of it, holding a 300 x 200 panel whose pivot is at screen
// (900, 500), with a ball model under it and a label after the ball.
class CameraCanvas : public UiFixture {
protected:
    Camera* cam = nullptr;
    Canvas* panel_canvas = nullptr;
    RectTransform* panel = nullptr;
    GameObject* ball = nullptr;

    CameraCanvas() {
        cam = GameObject::create("Main Camera")->add_component<Camera>();
        panel_canvas = GameObject::create("PanelCanvas")->add_component<Canvas>();
        panel_canvas->render_mode = RenderMode::ScreenSpaceCamera;
        panel_canvas->camera = cam;
        panel_canvas->plane_distance = 100;
        panel_canvas->sorting_order = 5;
        panel = box("Panel", {750, 400, 300, 200}, &panel_canvas->transform())->get_component<RectTransform>();
        panel->pivot = {0.5f, 0.5f};
        panel->set_anchored_position({900, 500});
        ball = GameObject::create("Ball", &panel->transform());
        ball->add_component<MeshRenderer>(Mesh::sphere(), std::make_shared<Material>("Standard", Color::white()));
        box("Label", {0, 0, 100, 40}, &panel->transform());
    }
    Vec3 screen_of(Vec3 local) {
        auto m = camera_space_matrix(ball);
        EXPECT_TRUE(m.has_value());
        Vec3 world = Vec3(*m * Vec4(local, 1));
        return cam->world_to_screen_point(world, w.input().screen_size());
    }
    std::vector<std::string> drawn() const {
        std::vector<std::string> out;
        for (auto& item : UiSystem::draw_list(w))
            out.push_back((item.model ? "model " : "") +
                          (item.model ? item.model->game_object() : item.graphic->game_object())->name());
        return out;
    }
};

}  // namespace

TEST_F(CameraCanvas, AModelStandsAtItsPanelsPlaceAndScaleOnThePlane) {
    const Vec3 pivot = screen_of({0, 0, 0});
    EXPECT_NEAR(pivot.x, 900, 0.05f);
    EXPECT_NEAR(pivot.y, 500, 0.05f);
    EXPECT_NEAR(pivot.z, 100, 1e-3f);

    // One local unit is one canvas unit across; -z comes towards the camera
    // by the same measure, and the camera then sees it larger.
    EXPECT_NEAR(screen_of({40, 0, 0}).x - 900, 40, 0.05f);
    const Vec3 nearer = screen_of({0, 0, -360});
    const float per_unit = 2 * 100 * std::tan(glm::radians(30.0f)) / 720;
    EXPECT_NEAR(nearer.z, 100 - 360 * per_unit, 1e-2f);
    EXPECT_GT(screen_of({40, 0, -360}).x - nearer.x, 40);

    // The panel's scale and turn carry the model (a pop-in, a spin).
    panel->transform().set_local_scale({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(screen_of({40, 0, 0}).x - 900, 20, 0.05f);
    EXPECT_NEAR(screen_of({0, 0, -360}).z, 100 - 180 * per_unit, 1e-2f);
    panel->transform().set_local_scale({1, 1, 1});
    panel->transform().set_local_euler_angles({0, 0, 90});
    EXPECT_NEAR(screen_of({40, 0, 0}).y - 500, 40, 0.05f);
    panel->transform().set_local_euler_angles({0, 0, 0});

    // Its own transforms come after the panel's.
    ball->transform().set_local_position({0, 30, 0});
    ball->transform().set_local_scale({2, 2, 2});
    EXPECT_NEAR(screen_of({10, 0, 0}).x - 900, 20, 0.05f);
    EXPECT_NEAR(screen_of({0, 0, 0}).y - 500, 30, 0.05f);

    // Overlay, or a camera switched off: no place in the world.
    cam->set_enabled(false);
    EXPECT_FALSE(camera_space_matrix(ball).has_value());
    cam->set_enabled(true);
    panel_canvas->render_mode = RenderMode::ScreenSpaceOverlay;
    EXPECT_FALSE(camera_space_matrix(ball).has_value());
}

TEST_F(CameraCanvas, ModelsDrawAmongTheWidgetsInHierarchyOrderAndNeverInTheScene) {
    auto* world_ball = GameObject::create("WorldBall");
    world_ball->add_component<MeshRenderer>(Mesh::sphere(), std::make_shared<Material>("Standard", Color::white()));
    world_ball->transform().set_position({0, 0, 10});
    box("Page", {0, 0, 1280, 720});  // on the overlay canvas, sorting order 0

    // The camera canvas sorts above the overlay one by its order.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Page", "Panel", "model Ball", "Label"}));
    std::vector<std::string> scene;
    for (auto& item : render_list(w, *cam)) scene.push_back(item.renderer->game_object()->name());
    EXPECT_EQ(scene, (std::vector<std::string>{"WorldBall"}));
    // Models never catch the pointer.
    EXPECT_EQ(UiSystem::raycast(w, {900, 500})->game_object()->name(), "Panel");

    // At the same order an overlay canvas draws over a camera-space one.
    panel_canvas->sorting_order = 0;
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Panel", "model Ball", "Label", "Page"}));

    // Back to overlay (two overlays at one order keep the hierarchy's
    // order): the model is drawn by nobody.
    panel_canvas->render_mode = RenderMode::ScreenSpaceOverlay;
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Page", "Panel", "Label"}));
    scene.clear();
    for (auto& item : render_list(w, *cam)) scene.push_back(item.renderer->game_object()->name());
    EXPECT_EQ(scene, (std::vector<std::string>{"WorldBall"}));
}

TEST_F(CameraCanvas, AnOrthographicInterfaceCameraHoldsAModelFarInFrontOfThePlane) {
    // The condition panel's ball: 1102 canvas units towards the camera.
    auto* ui_cam = GameObject::create("UiCamera")->add_component<Camera>();
    ui_cam->orthographic = true;
    ui_cam->orthographic_size = 5;  // 10 world units over 720 canvas units
    ui_cam->clear_flags = ClearFlags::Nothing;
    ui_cam->culling_mask = 0;
    ui_cam->depth = 1;
    panel_canvas->camera = ui_cam;
    panel_canvas->plane_distance = 20;
    const Vec3 ball_at = [&] {
        auto m = camera_space_matrix(ball);
        return ui_cam->world_to_screen_point(Vec3(*m * Vec4(0, 0.4f, -1102, 1)), w.input().screen_size());
    }();
    EXPECT_NEAR(ball_at.x, 900, 0.05f);
    EXPECT_NEAR(ball_at.y, 500.4f, 0.05f);
    EXPECT_NEAR(ball_at.z, 20 - 1102 * 10.0f / 720, 1e-2f);
    EXPECT_GT(ball_at.z, ui_cam->near_clip);
    EXPECT_TRUE(render_list(w, *ui_cam).empty());
}
