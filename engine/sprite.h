// sprite.h: a sprite is a named image: a texture loaded from the resource store, or one drawn in
// code (the game's shapes are drawn on the dot grid). Renderers draw whatever the name resolves to.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

namespace glyph {

// A sprite's name, kept once for the whole program: a game draws the same few dozen names on
// thousands of renderers, so each holds a pointer to the one text, never freed, and copying a
// sprite (a level places one on every plate) allocates nothing. Two names are equal when their
// texts are, which for kept names is when they are the same one.
class SpriteName {
 public:
  SpriteName();  // the empty name
  explicit SpriteName(std::string_view text);
  SpriteName(const std::string& text) : SpriteName(std::string_view(text)) {}
  SpriteName(const char* text) : SpriteName(std::string_view(text)) {}

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  const char* c_str() const { return text_->c_str(); }
  bool empty() const { return text_->empty(); }
  std::size_t size() const { return text_->size(); }

  friend bool operator==(const SpriteName& a, const SpriteName& b) { return a.text_ == b.text_; }
  friend bool operator==(const SpriteName& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const SpriteName& a, const std::string& b) { return *a.text_ == b; }
  friend bool operator==(const SpriteName& a, const char* b) { return *a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const SpriteName& name);

 private:
  const std::string* text_;
};

struct Sprite {
  SpriteName name;  // empty = no sprite

  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

}  // namespace glyph
