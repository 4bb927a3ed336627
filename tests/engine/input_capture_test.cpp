// A layer's capture of the input: the game's reads see nothing while it holds them, the layer
// reads its keys, and a release waits for the next frame.
#include <gtest/gtest.h>

#include "engine/input.h"

namespace glyph {
namespace {

class InputCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  static void Frame() { Input::BeginFrame(); }
};

TEST_F(InputCaptureTest, WhileCapturedTheGameSeesNoKeyPressOrWheelButTheLayerSeesItsKeys) {
  Input::Capture(true);
  Input::QueueKeyDown(KeyCode::Escape);
  Input::QueuePointerDown({100, 100});
  Input::QueueScroll(2);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mouseScrollDelta(), 0.0f);
  EXPECT_TRUE(Input::CaptorKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 100}));  // where the pointer is stays known
}

TEST_F(InputCaptureTest, AReleaseTakesEffectAtTheNextFrameAndACaptureAtOnce) {
  Input::QueueKeyDown(KeyCode::Space);
  Frame();
  ASSERT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Input::Capture(true);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Input::Capture(false);  // the layer closed in this frame: the rest of the frame is still its
  EXPECT_TRUE(Input::captured());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Input::QueueKeyDown(KeyCode::Down);
  Frame();
  EXPECT_FALSE(Input::captured());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Down));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));  // held through the layer
}

}  // namespace
}  // namespace glyph
