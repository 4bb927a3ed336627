// audio.cpp: clips, sources, the listener, the mixer and the song clock.
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio_stream.h"
#include "engine/game_object.h"

namespace glyph {

// ---- clips ----
double AudioClip::length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }

// The count is per channel, so 7 samples in 2 channels are 3 frames and the odd sample is dropped.
// A channel count of 0 or less gives 0 frames rather than a division by zero.
int64_t AudioClip::frames() const {
  if (stream) return stream->frames();
  return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
}

// A range that starts outside the clip gives an empty vector, and one that runs past the end is
// cut short: with 100 frames, first 90 and count 50 return 10.
std::vector<float> AudioClip::ReadFrames(int64_t first, int64_t count) const {
  std::vector<float> out;
  const int64_t total = frames();
  if (channels <= 0 || first < 0 || first >= total || count <= 0) return out;
  // Written as a subtraction so that a huge count cannot overflow first + count.
  count = std::min(count, total - first);
  const size_t ch = static_cast<size_t>(channels);
  if (!stream) {
    out.assign(samples.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(first) * ch),
               samples.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(first + count) * ch));
    return out;
  }
  // The stream may carry more channels than the clip plays: the clip's first ones are kept.
  const size_t sc = static_cast<size_t>(stream->channels());
  std::vector<float> read(static_cast<size_t>(count) * sc);
  // A negative result from the stream counts as no frames, so the resize below never sees a
  // wrapped size.
  const int64_t got = std::max<int64_t>(0, stream->Read(first, count, read.data()));
  out.resize(static_cast<size_t>(got) * ch);
  // The two layouts have their own strides. With a 6-channel stream and a stereo clip, frame 3 is
  // taken from read[18] and read[19] and lands in out[6] and out[7]. A clip with more channels
  // than the stream repeats the stream's last one.
  for (size_t f = 0; f < static_cast<size_t>(got); ++f)
    for (size_t c = 0; c < ch; ++c) out[f * ch + c] = read[f * sc + std::min(c, sc - 1)];
  return out;
}

std::shared_ptr<AudioClip> AudioClip::FromStream(std::string name, int sampleRate, std::shared_ptr<AudioStream> stream) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  // Playback handles one or two channels, so wider streams are narrowed here while the stream
  // keeps its own count. With a null stream the clip has no samples either, so it reports 0 frames
  // and StartVoice refuses it.
  clip->channels = stream ? std::clamp(stream->channels(), 1, 2) : 2;
  clip->stream = std::move(stream);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = std::clamp(channels, 1, 2);
  clip->samples = std::move(samples);
  return clip;
}

namespace {
std::mutex g_clipMutex;
// Built on first use, so clips can be registered from other files' static initializers. The map
// does no locking itself: callers hold g_clipMutex.
std::map<std::string, std::shared_ptr<AudioClip>>& Clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> clips;
  return clips;
}
}  // namespace

// A second clip under the same name replaces the first. Voices already playing the old one keep it
// alive through their own shared_ptr.
void AudioClip::Register(const std::string& name, std::shared_ptr<AudioClip> clip) {
  std::lock_guard lock(g_clipMutex);
  Clips()[name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
  std::lock_guard lock(g_clipMutex);
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : it->second;
}

// ---- mixer ----
struct AudioMixer::Voice {
  int id;
  // Shared ownership: the samples or stream outlive the caller's own pointer for as long as this
  // voice stays in the list.
  std::shared_ptr<AudioClip> clip;
  float volume;
  double pitch = 1;  // clip frames a frame of the clip's own rate plays
  bool loop;
  bool songClock;
  bool paused = false;
  // Cleared when the voice is stopped, runs out or cannot be read. The voice then stays in the
  // list, silent, until the next StartVoice or StopAll removes it.
  bool active = true;
  bool oneShot = false;
  bool ignoreVolume = false;  // heard at the master volume 0
  bool ignorePause = false;   // plays through the global pause
  double position = 0;     // frames of the clip played
  double anchor = 0;       // clip seconds where it last (re)started
  // For the song clock: where the last mixed block began, in clip seconds and device time.
  bool mixedOnce = false;
  double blockStartPosition = 0;
  double blockStartTime = 0;
  double blockSeconds = 0;
  // A streamed clip's block read ahead: frames [windowStart, windowStart + windowFrames).
  std::vector<float> window;
  // The empty window makes the first Frame call read a block.
  int64_t windowStart = 0, windowFrames = 0;
  const float* Frame(int64_t f);
};

namespace {
constexpr int64_t kStreamBlockFrames = 16384;  // about 0.37 s at 44.1 kHz: 128 KB of floats a voice
}

// Returns a pointer to frame f, which must lie inside the clip. For a stream it is good only up to
// the end of the window and until the next call that refills it, and frames are spaced by the
// stream's channel count, not the clip's.
const float* AudioMixer::Voice::Frame(int64_t f) {
  const int ch = clip->channels;
  if (!clip->stream) return clip->samples.data() + static_cast<size_t>(f) * static_cast<size_t>(ch);
  // Any frame outside the window, ahead or behind, starts a new block exactly at f, so a loop back
  // to the start or a seek needs no extra handling.
  if (f < windowStart || f >= windowStart + windowFrames) {
    const int sc = clip->stream->channels();
    window.resize(static_cast<size_t>(kStreamBlockFrames) * static_cast<size_t>(sc));
    windowStart = f;
    windowFrames = clip->stream->Read(f, kStreamBlockFrames, window.data());
    if (windowFrames <= 0) return nullptr;
  }
  return window.data() + static_cast<size_t>(f - windowStart) * static_cast<size_t>(clip->stream->channels());
}

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

int AudioMixer::StartVoice(std::shared_ptr<AudioClip> clip, float volume, bool loop, bool songClock, float pitch) {
  // Returns -1 when there is nothing to play. An empty clip must not get in: a looping voice would
  // wrap its position by a length of 0 in Mix.
  if (!clip || clip->frames() == 0) return -1;
  std::lock_guard lock(mutex_);
  auto v = std::make_unique<Voice>();
  v->id = nextVoice_++;
  v->clip = std::move(clip);
  v->volume = volume;
  // A pitch of 0 would never end and a negative one would read before the clip's start.
  v->pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0;
  v->loop = loop;
  v->songClock = songClock;
  // Taken before v is moved into the list. Ids start at 1, which is why sources test voice_ > 0.
  int id = v->id;
  // Finished voices are dropped here, on the main thread, not on the device thread.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](auto& x) { return !x->active; }), voices_.end());
  voices_.push_back(std::move(v));
  return id;
}

// To be used with mutex_ held. voice is null for an id that was never given out or whose voice has
// been removed, and the callers then do nothing.
#define GLYPH_FIND_VOICE(id)                                  \
  auto it = std::find_if(voices_.begin(), voices_.end(),     \
                         [&](auto& v) { return v->id == (id); }); \
  Voice* voice = it == voices_.end() ? nullptr : it->get()

void AudioMixer::StopVoice(int id) {
  std::lock_guard lock(mutex_);
  GLYPH_FIND_VOICE(id);
  if (voice) voice->active = false;
}
void AudioMixer::SetPaused(int id, bool paused) {
  std::lock_guard lock(mutex_);
  GLYPH_FIND_VOICE(id);
  // Repeating the current state must leave the anchor alone, because FrameTimer takes a changed
  // anchor for a restart.
  if (voice && voice->paused != paused) {
    voice->paused = paused;
    voice->mixedOnce = false;  // the clock restarts from the position it holds
    voice->anchor = voice->position / voice->clip->sampleRate;
  }
}
void AudioMixer::SetVolume(int id, float volume) {
  std::lock_guard lock(mutex_);
  GLYPH_FIND_VOICE(id);
  if (voice) voice->volume = volume;
}
void AudioMixer::SetPosition(int id, double seconds) {
  std::lock_guard lock(mutex_);
  GLYPH_FIND_VOICE(id);
  if (voice) {
    // Seconds become clip frames, held within the clip. Seeking to 12 s in a 10 s clip at 44,100
    // Hz gives frame 441,000, the end: the next Mix that reaches the voice finishes it, or wraps
    // it to 0 if it loops.
    voice->position = std::clamp(seconds * voice->clip->sampleRate, 0.0, static_cast<double>(voice->clip->frames()));
    voice->mixedOnce = false;
    voice->anchor = voice->position / voice->clip->sampleRate;
  }
}
bool AudioMixer::IsActive(int id) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v->id == id; });
  return it != voices_.end() && (*it)->active;
}
bool AudioMixer::IsPaused(int id) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v->id == id; });
  return it != voices_.end() && (*it)->paused;
}
double AudioMixer::Position(int id) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v->id == id; });
  return it == voices_.end() ? 0.0 : (*it)->position / (*it)->clip->sampleRate;
}
void AudioMixer::SetIgnoresListener(int id, bool volume, bool pause) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_) {
    if (v->id != id) continue;
    v->ignoreVolume = volume;
    v->ignorePause = pause;
  }
}
void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  // Unlike StopVoice this removes the voices at once. nextVoice_ keeps counting, so an id still
  // held by a source does not match a voice started later.
  voices_.clear();
  limiter_.Reset();  // a fresh mix starts at full gain
}
#undef GLYPH_FIND_VOICE

// Adds every audible voice into a cleared stereo buffer and limits the sum once. The lock is held
// for all voices, so changes from the main thread take effect between blocks, never inside one.
void AudioMixer::Mix(float* out, int frames, int sampleRate, double deviceTime) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  static const float headroom = static_cast<float>(DbToAmplitude(kHeadroomDb));
  for (auto& vp : voices_) {
    Voice& v = *vp;
    if (!v.active || v.paused) continue;
    if (paused_ && !v.ignorePause) continue;
    const AudioClip& clip = *v.clip;
    // Clip frames per output frame: a 22,050 Hz clip on a 44,100 Hz device steps 0.5 at pitch 1,
    // so each clip frame is used twice, and 1.0 at pitch 2.
    double step = static_cast<double>(clip.sampleRate) / sampleRate * v.pitch;
    int64_t total = clip.frames();
    // Noted before any frame is mixed: SongClock measures from the start of the block, while
    // position moves on to its end.
    v.blockStartPosition = v.position / clip.sampleRate;
    v.blockStartTime = deviceTime;
    v.blockSeconds = static_cast<double>(frames) / sampleRate;
    v.mixedOnce = true;
    float gain = v.volume * (v.ignoreVolume ? 1.0f : master_) * headroom;
    // In stretches of frames that lie in memory together (the whole clip, or a streamed block).
    const bool stereo = clip.channels == 2;
    const int stride = clip.stream ? clip.stream->channels() : clip.channels;
    for (int i = 0; i < frames;) {
      if (v.position >= total) {
        // The remainder keeps the fractional overshoot, so a loop stays in time: position 1000.5
        // in a 1,000-frame clip goes on from 0.5.
        if (v.loop) v.position = std::fmod(v.position, static_cast<double>(total));
        else {
          v.active = false;
          break;
        }
      }
      const int64_t first = static_cast<int64_t>(v.position);
      const float* base = v.Frame(first);
      if (!base) {  // a stream that cannot be read any more ends its voice
        v.active = false;
        break;
      }
      // The inner loop may only run over frames that base covers. When a streamed window ends
      // before the clip does, the outer loop comes round and Frame reads the next block.
      const double end = static_cast<double>(clip.stream ? std::min(total, v.windowStart + v.windowFrames) : total);
      for (; i < frames && v.position < end; ++i) {
        // The fraction of position is dropped, so the nearest earlier frame is used without
        // interpolation. The offset is relative to first, the frame base points to.
        const float* frame = base + (static_cast<int64_t>(v.position) - first) * stride;
        const float l = frame[0], r = stereo ? frame[1] : frame[0];
        out[i * 2] += l * gain;
        out[i * 2 + 1] += r * gain;
        v.position += step;
      }
    }
  }
  limiter_.Process(out, frames, sampleRate);
}

// The first playing song-clock voice in start order is the clock. There is none during the global
// pause, even if that voice ignores the pause, and frames then take the platform's time.
std::optional<AudioMixer::SongClockReading> AudioMixer::SongClock(double deviceTime) const {
  std::lock_guard lock(mutex_);
  if (paused_) return std::nullopt;
  for (auto& vp : voices_) {
    const Voice& v = *vp;
    if (!v.songClock || !v.active || v.paused) continue;
    SongClockReading r{v.id, v.position / v.clip->sampleRate, v.anchor};
    if (v.mixedOnce) {
      // Between two device pulls, interpolate within the block so the clock does not step.
      double into = std::clamp(deviceTime - v.blockStartTime, 0.0, v.blockSeconds);
      // Device seconds times pitch are clip seconds: 0.01 s into a block that began at 5 s reads
      // 5.02 at pitch 2. The clamp above keeps the clock from running past what has been mixed.
      r.seconds = v.blockStartPosition + into * v.pitch;
    }
    return r;
  }
  return std::nullopt;
}

// ---- listener ----
float AudioListener::volume() {
  std::lock_guard lock(AudioMixer::Instance().mutex_);
  return AudioMixer::Instance().master_;
}
void AudioListener::SetVolume(float volume) {
  std::lock_guard lock(AudioMixer::Instance().mutex_);
  AudioMixer::Instance().master_ = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
  std::lock_guard lock(AudioMixer::Instance().mutex_);
  return AudioMixer::Instance().paused_;
}
void AudioListener::SetPause(bool paused) {
  std::lock_guard lock(AudioMixer::Instance().mutex_);
  auto& m = AudioMixer::Instance();
  // An unchanged value must not move the anchors below, or the song clock would count from a new
  // start.
  if (m.paused_ == paused) return;
  m.paused_ = paused;
  for (auto& v : m.voices_) {
    v->mixedOnce = false;
    v->anchor = v->position / v->clip->sampleRate;
  }
}

// ---- sources ----
void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}
void AudioSource::Play() {
  // A source follows one voice at a time, so playing again cuts off the previous one. Volume,
  // pitch and loop are copied into the new voice, and later writes to these fields wait for the
  // next Play.
  if (voice_ > 0) AudioMixer::Instance().StopVoice(voice_);
  voice_ = AudioMixer::Instance().StartVoice(clip, volume, loop, isSongClock, pitch);
  if (voice_ > 0 && (ignoreListenerVolume || ignoreListenerPause))
    AudioMixer::Instance().SetIgnoresListener(voice_, ignoreListenerVolume, ignoreListenerPause);
}
void AudioSource::Stop() {
  if (voice_ > 0) AudioMixer::Instance().StopVoice(voice_);
  voice_ = -1;
}
void AudioSource::Pause() {
  if (voice_ > 0) AudioMixer::Instance().SetPaused(voice_, true);
}
void AudioSource::UnPause() {
  if (voice_ > 0) AudioMixer::Instance().SetPaused(voice_, false);
}
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  // The voice's id is not kept, so shots overlap freely and Stop, Pause and disabling the source
  // do not reach them.
  AudioMixer::Instance().StartVoice(std::move(shot), volume * volumeScale, false, false, pitch);
}
bool AudioSource::isPlaying() const {
  return voice_ > 0 && AudioMixer::Instance().IsActive(voice_) && !AudioMixer::Instance().IsPaused(voice_);
}
// A voice that ran out still reports its end position until the mixer removes it; after Stop the
// answer is 0.
double AudioSource::time() const { return voice_ > 0 ? AudioMixer::Instance().Position(voice_) : 0.0; }
void AudioSource::SetTime(double seconds) {
  if (voice_ > 0) AudioMixer::Instance().SetPosition(voice_, seconds);
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---- frame timer ----
double FrameTimer::NextFrameSeconds(TimeSource& platform, AudioDevice& device) {
  double platformSeconds = platform.NextFrameSeconds();
  // Comes before the clock is read, because a simulated device consumes its blocks here and the
  // song's position moves with them.
  device.Advance(platformSeconds);
  auto song = AudioMixer::Instance().SongClock(device.DeviceTime());
  double seconds = platformSeconds;
  if (song) {
    // The song is the clock: this frame lasted as long as the song advanced, counted from where
    // it (re)started when it was not playing at the last frame.
    double from = onSong_ && last_ && last_->voice == song->voice && last_->anchor == song->anchor ? last_->seconds
                                                                                                  : song->anchor;
    // A looping song jumps back to its start, which would make the difference negative; that frame
    // lasts 0 seconds instead. After a seek to 30 s the anchor is 30, so a reading of 30.01 gives
    // 0.01 s, not the length of the jump.
    seconds = std::max(0.0, song->seconds - from);
  }
  onSong_ = song.has_value();
  // Also cleared when no song plays, so the next one is counted from its anchor.
  last_ = song;
  return seconds;
}

}  // namespace glyph
