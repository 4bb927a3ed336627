// song_synth.cpp: fluid_player driven by the synth's own sample clock, written block by block.
#include "game/song/song_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "engine/log.h"

namespace glyph {
namespace {

// Plays a MIDI file held in memory through FluidSynth without an audio device. SynthesizeInto
// builds settings, synth and player in that order, begins the sink only once the player has
// started, then pulls blocks of samples, each of which also moves the player on. A block updates
// the peak and goes to the sink unscaled. An error or a cancel returns early, and the owning
// pointers release the FluidSynth objects.
void FluidLog(int level, const char* message, void*) {
  switch (level) {
    case FLUID_PANIC:
    case FLUID_ERR: Log::Error(std::string("FluidSynth: ") + message); break;
    case FLUID_WARN: Log::Warning(std::string("FluidSynth: ") + message); break;
    case FLUID_INFO: Log::Info(std::string("FluidSynth: ") + message); break;
    default: break;  // debug lines are dropped
  }
}

void RouteFluidLog() {
  static std::once_flag once;
  // The log functions belong to the whole process, so they are set once even when several renders
  // start together.
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, FluidLog, nullptr);
  });
}

struct SettingsDeleter {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
  void operator()(fluid_player_t* p) const {
    fluid_player_stop(p);
    delete_fluid_player(p);
  }
};

}  // namespace

bool SynthesizesMusic(bool) { return true; }

Result<float> SynthesizeInto(const std::vector<uint8_t>& playable, const std::filesystem::path& soundfont,
                             size_t frames, RenderSink& sink, const RenderOptions& options,
                             const ProgressFn& progress) {
  std::error_code ec;
  if (soundfont.empty() || !std::filesystem::is_regular_file(soundfont, ec))
    return MakeError("no General MIDI soundfont found (install timgm6mb-soundfont or set GLYPHRUN_SOUNDFONT)" +
                     (soundfont.empty() ? std::string() : ": " + soundfont.string()));
  RouteFluidLog();
  // Each FluidSynth object uses the one made before it, so the order of these three owners
  // matters: they are destroyed in reverse, player first and settings last.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  if (!settings) return MakeError("FluidSynth: cannot create settings");
  fluid_settings_setnum(settings.get(), "synth.sample-rate", options.sampleRate);
  fluid_settings_setnum(settings.get(), "synth.gain", std::clamp(options.gain, 0.0, 10.0));
  fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
  fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
  fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");  // the synth's clock, no timer thread
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) return MakeError("FluidSynth: cannot create the synthesizer");
  // The last argument resets the channels' presets so that they take their instruments from the
  // font just loaded.
  if (fluid_synth_sfload(synth.get(), soundfont.c_str(), 1) == FLUID_FAILED)
    return MakeError("FluidSynth cannot load the soundfont " + soundfont.string());
  std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
  if (!player) return MakeError("FluidSynth: cannot create the MIDI player");
  if (fluid_player_add_mem(player.get(), playable.data(), playable.size()) != FLUID_OK)
    return MakeError("FluidSynth cannot read the song");
  // Sets the player going but makes no sound yet; its time passes only as samples are drawn in the
  // loop below.
  if (fluid_player_play(player.get()) != FLUID_OK) return MakeError("FluidSynth cannot play the song");

  if (Status begun = sink.Begin(options.sampleRate, 2, frames); !begun) return begun.error();
  // Block by block into the sink, so a failure comes where the render got to and the memory
  // stays one block whatever the song's length.
  constexpr int kBlock = 1024;
  float block[kBlock * 2];
  float peak = 0;
  int reported = -1;
  // The frame count alone ends the loop, not the player's last event, so the tail gets rendered:
  // 2500 frames come as 1024, 1024 and 452.
  for (size_t done = 0; done < frames;) {
    if (options.cancelled && options.cancelled()) return MakeError("the render was cancelled");
    const int n = int(std::min<size_t>(kBlock, frames - done));
    // Left samples start at index 0 and right ones at 1, both two apart, which interleaves them in
    // one buffer.
    if (fluid_synth_write_float(synth.get(), n, block, 0, 2, block, 1, 2) != FLUID_OK)
      return MakeError("FluidSynth failed while rendering");
    for (int i = 0; i < n * 2; ++i) peak = std::max(peak, std::fabs(block[i]));
    if (Status taken = sink.Block(block, size_t(n)); !taken) return taken.error();
    done += size_t(n);
    // With 2500 frames the blocks report 40, 81 and 100 percent; in a long song many blocks share
    // a percent and only the first of them calls progress.
    const int percent = int(done * 100 / std::max<size_t>(frames, 1));
    if (progress && percent != reported) {
      reported = percent;
      progress(double(done) / double(frames));
    }
  }
  if (frames == 0 && progress) progress(1.0);
  return peak;
}

std::string_view SynthSoundNote() { return {}; }  // the desktop renders every song with the same soundfont

}  // namespace glyph
