// own_songs.cpp: finding, charting and rendering the player's own songs, and their game scene.
#include "game/selection/own_songs.h"

#include "game/core/practice.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/quoted_bytes.h"
#include "engine/scene_manager.h"
#include "engine/resources.h"
#include "game/core/player_options.h"
#include "game/level/level_store.h"
#include "game/progress/player_data.h"
#include "engine/background_queue.h"
#include "game/selection/own_song_chart.h"
#include "game/selection/own_song_names.h"
#include "game/song/music_preparation.h"
#include "game/song/render_flights.h"
#include "game/song/song_music.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {

// A MIDI file is small; anything this large is not one we read into memory.
constexpr uintmax_t kLargestFile = 64u << 20;

std::array<bool, 5> AllLines() { return {true, true, true, true, true}; }

// Why an entry named as a MIDI file is not one we may read, found without opening it (the read of a
// named pipe would wait for a writer forever); empty for a regular file, links followed.
std::string NotARegularFile(const fs::path& entry) {
  std::error_code ec;
  const fs::file_status target = fs::status(entry, ec);
  if (ec && ec.value() == ELOOP) return "not a file: a loop of links";
  if (ec && ec != std::errc::no_such_file_or_directory) return "cannot read " + QuoteText(entry.filename().string()) + ": " + ec.message();
  switch (target.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::not_found: return "not a file: a link to nothing";
    case fs::file_type::directory: return "not a file: a folder";
    case fs::file_type::fifo: return "not a file: a named pipe";
    case fs::file_type::socket: return "not a file: a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "not a file: a device";
    default: return "not a regular file";
  }
}

}  // namespace

// The function-local static is made on the first call and lives to the program's end, which the
// background jobs rely on: RenderInBackground gives each of them this object's bare pointer.
OwnSongLibrary& OwnSongLibrary::Get() {
  static OwnSongLibrary library;
  return library;
}

fs::path OwnSongLibrary::Folder() { return Folders::PersistentDataPath() / "songs"; }

OwnSongLibrary::Record& OwnSongLibrary::Chart(const fs::path& file, bool inFolder, const std::string& key,
                                              const std::string& refusal) {
  auto record = std::make_unique<Record>();
  OwnSong& song = record->song;
  song.key = key;
  song.path = file;
  song.title = EscapedTitle(file.stem().string());
  // A card for each difficulty, each with its own key (and bests), one music for all three.
  for (size_t d = 0; d < kChartDifficulties.size(); ++d) {
    SongEntry& entry = record->entries[d];
    entry.key = OwnSongCardKey(key, kChartDifficulties[d]);
    entry.scene = std::string(kOwnSongScene);
    entry.midiFile = file.string();  // absolute paths stay as they are under StreamingAssets/
    entry.levelFile = entry.key;
    entry.difficulty = kChartDifficulties[d];
    entry.lock = LEVEL_BUTTON_STATUS::UNLOCKED;
    entry.artist = std::string(kOwnSongArtist);
    entry.music = key;
    GameSceneSettings& settings = record->settings[d];
    settings.scene = std::string(kOwnSongScene);
    settings.tab = DensityOf(kChartDifficulties[d]).tab;
    settings.lines = AllLines();
    settings.filter = FILTER_MODE::SELECTED;
    settings.obstacleColors = {Color::FromHex(0x80deea), Color::FromHex(0xffe082), Color::FromHex(0xf48fb1),
                               Color::FromHex(0xb39ddb)};
    settings.entry = &entry;
  }
  record->inFolder = inFolder;
  const OwnSongSummary* summary = nullptr;
  if (refusal.empty() && inFolder) {
    record->stamp = StampOf(file);
    if (record->stamp) summary = summaries_.Find(*record->stamp);
  }
  if (summary) {
    // Known as it is: listed from its summary; its levels are charted when first loaded.
    song.title = summary->title;
    song.lengthSeconds = summary->lengthSeconds;
    song.error = summary->error;
    song.state = song.error.empty() ? OwnSongState::Charted : OwnSongState::Unreadable;
    if (song.error.empty()) {
      for (const SongEntry& entry : record->entries)
        Resources::RegisterMaker(LevelResourceName(entry.levelFile), [this, key] { ChartOnLoad(key); });
    } else {
      Log::Warning("The song file " + QuoteText(file.string()) + " cannot be played: " + song.error);
    }
    for (SongEntry& entry : record->entries) entry.displayName = song.title;
  } else {
    ChartLevels(*record, refusal);
  }
  Record& kept = *record;
  records_[key] = std::move(record);
  order_.push_back(key);
  return kept;
}

void OwnSongLibrary::ChartLevels(Record& record, const std::string& refusal) {
  OwnSong& song = record.song;
  const fs::path& file = song.path;
  std::error_code ec;
  const std::string notAFile = refusal.empty() ? NotARegularFile(file) : refusal;
  const uintmax_t size = notAFile.empty() ? fs::file_size(file, ec) : 0;
  Result<std::vector<uint8_t>> bytes = !notAFile.empty() ? Result<std::vector<uint8_t>>(MakeError(notAFile))
                                       : ec ? Result<std::vector<uint8_t>>(MakeError("cannot read " + QuoteText(file.filename().string()) + ": " + ec.message()))
                                       : size > kLargestFile ? Result<std::vector<uint8_t>>(MakeError("the file is larger than 64 MB: not a song"))
                                                             : ReadFileBytes(file);
  // What the file's bytes make is kept for the next start; a file that could not be read is tried again.
  const bool ofTheBytes = bytes || (notAFile.empty() && !ec && size > kLargestFile);
  Result<OwnSongChart> chart = bytes ? ChartOwnSong(*bytes, file.stem().string()) : Result<OwnSongChart>(bytes.error());
  if (chart) {
    song.title = chart->title;
    song.lengthSeconds = chart->lengthSeconds;
    song.state = OwnSongState::Charted;
    song.error.clear();
    record.charted = true;
    for (size_t d = 0; d < kChartDifficulties.size(); ++d)
      Resources::Register<LevelData>(LevelResourceName(record.entries[d].levelFile), std::move(chart->levels[d]));
  } else {
    song.state = OwnSongState::Unreadable;
    song.error = chart.message();
    Log::Warning("The song file " + QuoteText(file.string()) + " cannot be played: " + song.error);
  }
  for (SongEntry& entry : record.entries) entry.displayName = song.title;
  if (record.stamp && ofTheBytes) summaries_.Put(*record.stamp, {song.title, song.lengthSeconds, song.error});
}

void OwnSongLibrary::ChartOnLoad(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = records_.find(key);
  if (it == records_.end() || it->second->charted || it->second->song.state == OwnSongState::Unreadable) return;
  ChartLevels(*it->second);
}

fs::path OwnSongLibrary::SongSummariesPath() { return DefaultSongCacheDir() / "song-summaries.txt"; }

void OwnSongLibrary::UseSummaries(const fs::path& file) {
  std::lock_guard lock(mutex_);
  summariesFile_ = file;
  summariesLoaded_.reset();
}

void OwnSongLibrary::SaveSummaries() {
  std::lock_guard lock(mutex_);
  if (!summariesLoaded_) return;
  std::set<OwnSongStamp> listed;
  for (const auto& [key, record] : records_)
    if (record->stamp) listed.insert(*record->stamp);
  summaries_.KeepOnly([&listed](const OwnSongStamp& stamp) { return listed.count(stamp) > 0; });
  summaries_.Save(*summariesLoaded_);
}

void OwnSongLibrary::Scan(const fs::path& folder) {
  std::error_code ec;  // a missing folder holds no songs; the lister never makes it
  std::vector<fs::path> files;
  // Every entry named as a MIDI file is listed, those that are not files (a folder, a pipe, a
  // device, a broken link) with the reason.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsMidiFileName(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::lock_guard lock(mutex_);
  const fs::path summaries = summariesFile_.value_or(SongSummariesPath());
  if (summariesLoaded_ != summaries) {
    summaries_.Load(summaries);
    summariesLoaded_ = summaries;
  }
  for (const fs::path& file : files) {
    const std::string key = OwnSongKey(file);
    auto known = records_.find(key);
    if (known == records_.end()) {
      Chart(file, true, key);
      continue;
    }
    if (known->second->song.path == file) continue;
    // x.midi beside x.mid: one song name for two files. The second is listed under its whole file
    // name, with what to do, rather than left out without a word.
    const std::string whole = std::string(kOwnSongKeyPrefix) + QuoteText(file.filename().string());
    if (auto same = records_.find(whole); same != records_.end()) {
      if (same->second->song.path != file)
        Log::Warning("The song file " + QuoteText(file.string()) + " has the name of " + QuoteText(same->second->song.path.string()) +
                     ": only the first is listed");
      continue;
    }
    Chart(file, true, whole,
          "has the song name of " + QuoteText(known->second->song.path.filename().string()) + " (" + key + "): rename one to play both");
  }
}

Result<std::string> OwnSongLibrary::Add(const fs::path& file) {
  std::error_code ec;
  fs::path path = fs::absolute(file, ec);
  if (ec) path = file;
  if (!IsMidiFileName(path)) return MakeError(QuoteText(path.string()) + " is not a MIDI file (.mid or .midi)");
  std::lock_guard lock(mutex_);
  const std::string key = OwnSongKey(path);
  if (auto known = records_.find(key); known != records_.end()) {
    if (fs::equivalent(known->second->song.path, path, ec) || known->second->song.path == path) return key;
    return MakeError("the song name " + key + " is taken by " + QuoteText(known->second->song.path.string()));
  }
  Chart(path, false, key);
  return key;
}

// Returns copies made under the lock, so the caller can read them while a render changes the
// records.
std::vector<OwnSong> OwnSongLibrary::Songs() const {
  std::lock_guard lock(mutex_);
  std::vector<const Record*> folder, added;
  for (const std::string& key : order_) {
    // at() finds each key because Chart fills records_ and order_ together and Clear empties them
    // together.
    const Record* r = records_.at(key).get();
    (r->inFolder ? folder : added).push_back(r);
  }
  // Needed because order_ is the order of charting: a file found by a later scan stands at its end
  // even if its name comes first.
  std::stable_sort(folder.begin(), folder.end(),
                   [](const Record* a, const Record* b) { return a->song.path.filename() < b->song.path.filename(); });
  std::vector<OwnSong> out;
  for (const auto* list : {&folder, &added})
    for (const Record* r : *list) out.push_back(r->song);
  return out;
}

OwnSongLibrary::Found OwnSongLibrary::FindRecord(const std::string& key) const {
  if (auto it = records_.find(key); it != records_.end()) return {it->second.get(), 1};
  const OwnSongCardOf card = SplitOwnSongCardKey(key);
  auto it = records_.find(card.song);
  if (it == records_.end()) return {};
  return {it->second.get(), size_t(card.difficulty)};
}

std::optional<OwnSong> OwnSongLibrary::Find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Found found = FindRecord(key);
  if (!found.record) return std::nullopt;
  return found.record->song;
}

const SongEntry* OwnSongLibrary::Entry(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Found found = FindRecord(key);
  if (!found.record || found.record->song.state == OwnSongState::Unreadable) return nullptr;
  return &found.record->entries[found.difficulty];
}

const GameSceneSettings* OwnSongLibrary::Settings(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Found found = FindRecord(key);
  if (!found.record || found.record->song.state == OwnSongState::Unreadable) return nullptr;
  return &found.record->settings[found.difficulty];
}

void OwnSongLibrary::RenderInBackground(const fs::path& cacheDir) {
  std::vector<std::string> keys;
  {
    std::lock_guard lock(mutex_);
    for (const std::string& key : order_)
      if (records_.at(key)->song.state == OwnSongState::Charted) keys.push_back(key);
  }
  // In front of the built-in songs' music prepared meanwhile: these cards show their progress and
  // wait for it; pushed last to first, so they keep their order.
  // None when the run declined renders nobody asked for, or they were stopped: a card then renders
  // its song when it is chosen.
  cacheLimit_ = MusicCacheLimitBytes();
  auto welcome = (preparation_ ? *preparation_ : MusicPreparation::Get()).welcome();
  if (!welcome->welcome()) return;
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    ++welcome->others;
    BackgroundQueue::Get().PushFront([this, key = *key, cacheDir, welcome] {
      Render(key, cacheDir, *welcome);
      --welcome->others;
    });
  }
}

void OwnSongLibrary::BoundCache(const fs::path& cacheDir, const std::string& keep) {
  std::vector<fs::path> removable;
  const Record* chosen = FindRecord(chosen_).record;
  for (const auto& [key, record] : records_) {
    if (key == keep || record.get() == chosen || record->song.state != OwnSongState::Ready || record->cacheFile.empty())
      continue;
    // A clip still registered streams from its file: the music of a card in use stays.
    const bool inUse = std::any_of(record->entries.begin(), record->entries.end(),
                                   [](const SongEntry& entry) { return AudioClip::Find(SongClipName(entry)) != nullptr; });
    if (!inUse) removable.push_back(record->cacheFile);
  }
  const auto removed = BoundSongCache(cacheDir, cacheLimit_, removable);
  for (const fs::path& file : removed) {
    for (auto& [key, record] : records_) {
      if (record->cacheFile != file) continue;
      Log::Info("The music of " + record->song.path.filename().string() +
                " left the song cache to keep it within its bound; it is rendered again when chosen");
      record->cacheFile.clear();
      record->song.state = OwnSongState::Charted;
      record->song.progress = 0;
    }
  }
}

void OwnSongLibrary::FollowPreparation(MusicPreparation& preparation) { preparation_ = &preparation; }

void OwnSongLibrary::Render(const std::string& key, const fs::path& cacheDir,
                            const MusicPreparation::WelcomeState& preparation) {
  fs::path path;
  {
    std::lock_guard lock(mutex_);
    auto it = records_.find(key);
    if (it == records_.end() || it->second->song.state != OwnSongState::Charted || !preparation.welcome()) return;
    it->second->song.state = OwnSongState::Rendering;
    path = it->second->song.path;
  }
  RenderOptions render;
  render.background = true;  // steps aside for a song a player waits for
  // The program's end does not wait for it; a stop of the background renders spares the one a
  // player now waits for (the song chosen while it was under way).
  SongLoadInfo info;
  render.cancelled = [&preparation, &info] {
    if (BackgroundQueue::Stopping()) return true;
    return !preparation.welcome() && RenderFlights::Get().Waiters(info.cacheFile) == 0;
  };
  // A cache file whose header checks out marks the card ready: no song's samples are read here.
  auto audio = PrepareSongCache(path, cacheDir, [this, &key](double fraction) {
    std::lock_guard lock(mutex_);
    if (auto it = records_.find(key); it != records_.end()) it->second->song.progress = static_cast<float>(fraction);
  }, render, &info);
  std::lock_guard lock(mutex_);
  auto it = records_.find(key);
  if (it == records_.end()) return;
  OwnSong& song = it->second->song;
  song.progress = 1;
  if (audio) {
    song.state = OwnSongState::Ready;
    it->second->cacheFile = info.cacheFile;
    if (!info.fromCache) BoundCache(cacheDir, key);
  } else if (BackgroundQueue::Stopping() || !preparation.welcome()) {  // stopped: rendered when chosen
    song.state = OwnSongState::Charted;
    song.progress = 0;
  } else {
    song.state = OwnSongState::Unreadable;
    song.error = "its music could not be rendered: " + audio.message();
  }
}

Status OwnSongLibrary::Prepare(const std::string& key, const fs::path& cacheDir,
                               const std::function<void(float)>& progress, bool forPractice) {
  fs::path path;
  std::string clip;
  SongEntry entry;
  {
    std::lock_guard lock(mutex_);
    const Found found = FindRecord(key);
    if (!found.record) return MakeError("unknown song '" + key + "'");
    if (found.record->song.state == OwnSongState::Unreadable)
      return MakeError(QuoteText(found.record->song.path.string()) + ": " + found.record->song.error);
    path = found.record->song.path;
    entry = found.record->entries[found.difficulty];
    clip = SongClipName(entry);
  }
  SongMusicRequest request;
  request.midiFile = path;
  request.clipName = clip;
  request.cacheDir = cacheDir;
  request.progress = progress;
  if (forPractice) AskForPracticeMusic(request, entry);
  auto music = LoadSongMusic(request);
  if (!music) return MakeError("the music of " + key + " could not be rendered: " + music.message());
  const SongLoadInfo& info = music->load;
  if (forPractice) {  // the song's own music and its state are not what was rendered now
    if (progress) progress(1);
    return {};
  }
  std::lock_guard lock(mutex_);
  if (const Found found = FindRecord(key); found.record && found.record->song.state != OwnSongState::Unreadable) {
    found.record->song.state = OwnSongState::Ready;
    found.record->song.progress = 1;
    if (!info.cacheFile.empty()) found.record->cacheFile = info.cacheFile;
    if (!found.record->cacheFile.empty()) MarkSongCachePlayed(found.record->cacheFile);  // played now: kept longest
    if (!info.cacheFile.empty() && !info.fromCache) BoundCache(cacheDir, found.record->song.key);
  }
  if (progress) progress(1);
  return {};
}

// The key is not checked here; an unknown one shows up when the scene asks for its entry or
// settings and gets null.
void OwnSongLibrary::Choose(const std::string& key) {
  std::lock_guard lock(mutex_);
  chosen_ = key;
}

std::string OwnSongLibrary::Chosen() const {
  std::lock_guard lock(mutex_);
  return chosen_;
}

void OwnSongLibrary::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
  order_.clear();
  chosen_.clear();
  summaries_ = {};
  summariesFile_.reset();
  summariesLoaded_.reset();
  preparation_ = nullptr;
}

SceneDefinition OwnSongSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kOwnSongScene);
  scene.title = [] {
    const SongEntry* song = OwnSongLibrary::Get().Entry(OwnSongLibrary::Get().Chosen());
    return song ? song->displayName : std::string();
  };
  scene.prepare = [](const std::function<void(float)>& progress) {
    OwnSongLibrary& library = OwnSongLibrary::Get();
    const std::string key = library.Chosen();
    if (!GameSceneAudio()) {
      progress(1);
      return;
    }
    if (Status ready = library.Prepare(key, DefaultSongCacheDir(), progress, ActivePractice().has_value()); !ready)
      Log::Error("The song " + key + " could not be prepared: " + ready.message());
    progress(1);
  };
  scene.build = [](World& world) {
    OwnSongLibrary& library = OwnSongLibrary::Get();
    const std::string key = library.Chosen();
    const GameSceneSettings* settings = library.Settings(key);
    if (!settings) {
      Log::Error("No song of the player's to play (chosen: '" + key + "')");
      return;
    }
    // The player's own songs are theirs from the start: their bests need an entry in the save.
    if (PlayerData::Instance && !PlayerData::Instance->IsLevelRegistered(key)) PlayerData::Instance->UnlockLevel(key);
    BuildGameScene(world, *settings);
  };
  return scene;
}

}  // namespace glyph
