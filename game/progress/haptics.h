// haptics.h: the one entry point for haptic pulses. Every pulse checks the player's vibration
// setting first and is dropped while vibrations are off. The desktop has no motor: pulses are
// counted (tests read them) and logged at debug builds only.
#pragma once
#include <cstdint>

namespace glyph {

enum class HapticPulse { MediumImpact, Warning };

class Haptics {
 public:
  static void Initialize();                 // the platform's start-up call (a no-op on the desktop)
  static void Pulse(HapticPulse pulse);     // dropped while PlayerData's vibrationsOff is set
  static int64_t pulsesDelivered();
  static void ResetCounters();
};

}  // namespace glyph
