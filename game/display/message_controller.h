// message_controller.h: short-lived overlays of the run (text messages and praise prompts), taken
// from a pool and placed at fractions of the message area.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class Camera;
class ObjectPooler;
class RectTransform;
class Text;
class Transform;

class MessageController : public Component {
 public:
  Transform* MessagePanel = nullptr;       // messages show under it; its parent is the canvas
  ObjectPooler* MessagesPooler = nullptr;  // tags "message" and "good_prompt"
  Camera* myCamera = nullptr;              // taken at start; not otherwise used
  Transform* myCanvas = nullptr;           // MessagePanel's parent: its size scales every position

  // A text message at (x, y) fractions of the canvas; z is ignored.
  void WriteMessage(const std::string& message, Vec3 Position);
  // A praise prompt (a random picture) at (x, y) fractions of the canvas.
  void DisplayGoodPerformanceMessage(Vec3 Position);
  // The canvas size in canvas units (0 × 0 when it is not under a canvas).
  Vec2 CanvasSize() const;

  void Start() override;

 private:
  Vec2 ToAnchored(Vec3 Position) const;
};

// On the text message template.
class MessageObject : public Component {
 public:
  Text* MessageText = nullptr;
  void SetMessage(const std::string& message);
};

}  // namespace glyph
