// audio.h: clips, players, the master volume and global pause, the mixer and the song clock.
// The mixer mixes every playing source into the device's buffers (on the device's thread on the
// desktop, in 1,024-sample blocks on a simulated clock headless). While a source marked as the
// song clock plays, each frame's time is how far its playback advanced, smoothed so it does not
// step with the device buffer: the song is the clock.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_levels.h"
#include "engine/component.h"
#include "engine/time.h"

namespace glyph {

class AudioStream;

// PCM audio: interleaved float samples in memory, or streamed from a file as it plays (a song:
// its memory then stays a few blocks however long it is).
class AudioClip {
 public:
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<float> samples;           // empty when streamed
  std::shared_ptr<AudioStream> stream;  // the samples' source when streamed

  double length() const;  // seconds
  int64_t frames() const;
  // Up to `count` frames from frame `first`, interleaved with `channels` samples a frame, from
  // memory or read through the stream (fewer at the end; none on a read error).
  std::vector<float> ReadFrames(int64_t first, int64_t count) const;
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);
  static std::shared_ptr<AudioClip> FromStream(std::string name, int sampleRate, std::shared_ptr<AudioStream> stream);
  // A clip stored in the resource store by name (sound effects, rendered songs).
  static void Register(const std::string& name, std::shared_ptr<AudioClip> clip);
  static std::shared_ptr<AudioClip> Find(const std::string& name);
};

class AudioMixer;

// A player on a scene object.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  // How fast the clip plays, read at Play: 2 an octave up in half the time, 0.5 an octave down.
  // What is not a positive number plays at 1.
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool isSongClock = false;  // while it plays, frame time follows its playback position
  // Sound that is not the game's (an ad's): heard at the master volume 0 and through the global pause.
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;

  void Play();      // from the start
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  bool isPlaying() const;  // playing and not paused (a globally paused listener keeps it "playing")
  double time() const;     // seconds of the clip played
  void SetTime(double seconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;
};

class AudioListener {
 public:
  static float volume();            // master volume 0..1
  static void SetVolume(float volume);
  static bool pause();              // global pause: every source holds
  static void SetPause(bool paused);
};

// The device side: something that pulls mixed samples at its rate.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool real() const = 0;     // a sound card (false: the simulated clock)
  virtual int sampleRate() const = 0;
  virtual int bufferFrames() const = 0;
  // Simulated devices consume blocks for this much real time; real devices ignore it.
  virtual void Advance(double realSeconds) = 0;
  // Real time of the device (seconds since it started), for smoothing the song clock.
  virtual double DeviceTime() const = 0;
};

// Mixes voices; thread safe (the device thread pulls, the main thread controls). A streamed clip
// is read ahead in blocks by whoever mixes: the device thread on the desktop, the main thread
// (synchronously, so runs repeat exactly) headless. The sum is mixed with headroom (every voice a
// few dB down, so a song mastered to full scale leaves room for the effects over it) and then
// limited, so the output never passes the ceiling, however many voices sound at once.
class AudioMixer {
 public:
  static constexpr double kHeadroomDb = -3.0;  // the gain of every voice in the sum
  static constexpr double kCeilingDb = -1.0;   // the limiter's ceiling on the output
  static AudioMixer& Instance();
  int StartVoice(std::shared_ptr<AudioClip> clip, float volume, bool loop, bool songClock, float pitch = 1);
  // A voice above the listener: neither the master volume nor the global pause reach it.
  void SetIgnoresListener(int voice, bool volume, bool pause);
  void StopVoice(int voice);
  void SetPaused(int voice, bool paused);
  void SetVolume(int voice, float volume);
  void SetPosition(int voice, double seconds);
  bool IsActive(int voice) const;   // started and not finished or stopped
  bool IsPaused(int voice) const;
  double Position(int voice) const;  // seconds played
  void StopAll();

  // Fills `frames` stereo frames at `sampleRate` (device thread). Returns the device time stamp use.
  void Mix(float* out, int frames, int sampleRate, double deviceTime);

  // The song clock: the smoothed playback position of the playing song-clock voice, if one plays,
  // and where that voice (re)started playing (Play, UnPause, SetTime).
  struct SongClockReading {
    int voice = -1;
    double seconds = 0;
    double anchor = 0;
  };
  std::optional<SongClockReading> SongClock(double deviceTime) const;

 private:
  struct Voice;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Voice>> voices_;
  int nextVoice_ = 1;
  float master_ = 1;
  PeakLimiter limiter_{kCeilingDb};
  bool paused_ = false;
  friend class AudioListener;
};

// Gives each frame its real seconds: the song clock while a song plays, else the platform's.
class FrameTimer {
 public:
  double NextFrameSeconds(TimeSource& platform, AudioDevice& device);
  bool onSongClock() const { return onSong_; }

 private:
  std::optional<AudioMixer::SongClockReading> last_;
  bool onSong_ = false;
};

}  // namespace glyph
