// haptics.cpp: pulses go through here; while vibrations are off they are dropped.
#include "game/progress/haptics.h"

#include <atomic>

#include "game/progress/player_data.h"

namespace glyph {
namespace {
std::atomic<int64_t> g_delivered{0};
}

void Haptics::Initialize() {}

void Haptics::Pulse(HapticPulse) {
  if (PlayerData::Instance && PlayerData::Instance->GameData.vibrationsOff) return;
  // The desktop has no vibration motor; the pulse is counted so the setting can be checked.
  ++g_delivered;
}

int64_t Haptics::pulsesDelivered() { return g_delivered.load(); }
void Haptics::ResetCounters() { g_delivered = 0; }

}  // namespace glyph
