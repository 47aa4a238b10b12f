// A camera-space canvas drawn for real: its 3D models lit and depth-tested
// among themselves inside a panel, under the widgets that follow them, and
// a main camera that renders the "UI" layer only.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window/screenshot.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

const Color kSky = Color::rgb255(20, 40, 200);
const Color kPanel = Color::rgb255(120, 120, 120);
const Color kBadge = Color::rgb255(250, 220, 0);

class CameraCanvasDraw : public RenderFixture {
protected:
    Camera* cam = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto* cam_go = GameObject::create("Main Camera");
        cam_go->set_tag("MainCamera");
        cam = cam_go->add_component<Camera>();
        cam->background_color = kSky;
        canvas = GameObject::create("Canvas")->add_component<Canvas>();
        canvas->scale_mode = ScaleMode::ConstantPixelSize;  // canvas units are screen pixels
        canvas->render_mode = RenderMode::ScreenSpaceCamera;
        canvas->camera = cam;
        canvas->plane_distance = 50;
        panel = image("Panel", {30, 10, 100, 100}, &canvas->transform(), kPanel)->rect_transform();
    }
    Image* image(const std::string& name, Rect r, Transform* parent, Color c) {
        auto* img = GameObject::create(name, parent)->add_component<Image>();
        img->set_color(c);
        auto* rt = img->rect_transform();
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->size_delta = r.size();
        rt->set_anchored_position(r.center());
        return img;
    }
    // A lit ball of diameter `size` canvas units, `z` units in front of the panel.
    GameObject* ball(const std::string& name, Vec2 at, float z, float size, Color c) {
        auto* go = GameObject::create(name, &panel->transform());
        go->transform().set_local_position({at.x, at.y, -z});
        go->transform().set_local_scale({size, size, size});
        go->add_component<MeshRenderer>(Mesh::sphere(), std::make_shared<Material>("Standard", c));
        return go;
    }
    void save(const char* name) {
        if (const char* dir = std::getenv("ZELVRIN_SHOT_DIR"))
            app::window::write_png(std::string(dir) + "/" + name, kWidth, kHeight, pixels);
    }
};

}  // namespace

TEST_F(CameraCanvasDraw, BallsInsideThePanelAreLitDepthTestedAndUnderLaterWidgets) {
    // The red ball comes first in the hierarchy but stands nearer: it must
    // hide the green one where they meet, as depth says, not as order says.
    ball("Red", {-14, 0}, 30, 36, Color::rgb255(230, 30, 30));
    ball("Green", {14, 0}, 0, 36, Color::rgb255(30, 200, 60));
    image("Badge", {76, 50, 8, 8}, &canvas->transform(), kBadge);
    // A world quad on the default layer right in front of the camera: a
    // camera that renders the "UI" layer alone never shows it.
    auto* wall = GameObject::create("Wall");
    wall->transform().set_position({0, 0, 5});
    wall->add_component<MeshRenderer>(Mesh::quad(20, 20), std::make_shared<Material>("Unlit/Color", Color::black()));
    cam->culling_mask = layer_mask({"UI"});
    draw();
    save("camera_canvas.png");

    EXPECT_TRUE(close(at(5, 5), rgba(kSky))) << str(at(5, 5));
    EXPECT_TRUE(close(at(35, 15), rgba(kPanel))) << str(at(35, 15));
    EXPECT_TRUE(close(at(80, 54), rgba(kBadge))) << str(at(80, 54));
    // Left of the middle: the red ball, nearer, and larger for it.
    const Rgba left = at(62, 60), right = at(100, 60), meet = at(84, 66);
    EXPECT_GT(left.r, 2 * left.g) << str(left);
    EXPECT_GT(right.g, 2 * right.r) << str(right);
    EXPECT_GT(meet.r, 2 * meet.g) << str(meet);
    // Lit, not flat: the ball's rim is darker or lighter than its middle.
    const Rgba mid = at(100, 60), rim = at(100, 60 + 16);
    EXPECT_GT(std::abs(mid.g - rim.g) + std::abs(mid.r - rim.r), 12) << str(mid) << " " << str(rim);

    // With every layer the wall covers the view.
    cam->culling_mask = kAllLayers;
    draw();
    EXPECT_TRUE(close(at(5, 5), Rgba{0, 0, 0, 255})) << str(at(5, 5));
    // The interface still draws over the scene.
    EXPECT_TRUE(close(at(80, 54), rgba(kBadge))) << str(at(80, 54));
}

TEST_F(CameraCanvasDraw, AMaskClipsItsModelsAndAClosedPanelDrawsNone) {
    panel->game_object()->add_component<RectMask>();
    ball("Big", {0, 0}, 0, 160, Color::rgb255(230, 30, 30));
    draw();
    save("camera_canvas_clip.png");
    EXPECT_GT(at(80, 60).r, 100) << str(at(80, 60));
    EXPECT_TRUE(close(at(20, 60), rgba(kSky))) << str(at(20, 60));  // outside the panel
    EXPECT_TRUE(close(at(140, 60), rgba(kSky))) << str(at(140, 60));

    panel->transform().set_local_scale({0, 0, 0});  // a pop-in's first frame
    draw();
    EXPECT_TRUE(close(at(80, 60), rgba(kSky))) << str(at(80, 60));
}

TEST_F(CameraCanvasDraw, AnInterfaceCameraOfItsOwnShowsABallFarInFrontOfThePanel) {
    // The shop's condition panel: the ball 1102 units towards the camera.
    auto* ui_cam = GameObject::create("UiCamera")->add_component<Camera>();
    ui_cam->orthographic = true;
    ui_cam->orthographic_size = 5;
    ui_cam->clear_flags = ClearFlags::Nothing;
    ui_cam->culling_mask = 0;
    ui_cam->depth = 1;
    canvas->camera = ui_cam;
    canvas->plane_distance = 200;
    auto* go = ball("Ball", {0, 0.4f}, 1102, 60, Color::rgb255(230, 30, 30));
    go->transform().set_local_euler_angles({0, 30, 0});
    draw();
    save("camera_canvas_ortho.png");
    EXPECT_GT(at(80, 60).r, 2 * at(80, 60).g) << str(at(80, 60));
    EXPECT_TRUE(close(at(35, 15), rgba(kPanel))) << str(at(35, 15));
}
