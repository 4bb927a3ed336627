// i_startup.h: the contract of a service the container starts on its first frame.
#pragma once

namespace glyph {

class IStartup {
 public:
  virtual ~IStartup() = default;
  virtual void Startup() = 0;
};

}  // namespace glyph
