// render_flights.h: the song renders under way in this process, one per cache file, so a song is
// never rendered twice at once: a second load of the same song waits for the first one's file and
// follows its progress. A background render (one nobody waits for) steps aside between its blocks
// while a render somebody waits for runs, so one render at a time has the machine and the song a
// player chose goes first.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "game/song/song_render.h"

namespace glyph {

class RenderFlights {
  struct Flight;

 public:
  static RenderFlights& Get();  // the process's

  // A claim on one cache file's render, released when it goes.
  class Ticket {
   public:
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    bool waited() const { return waited_; }  // another render of the file ended first: look again
    void Report(double fraction);            // the render's progress, passed on to its waiters
    // Between a background render's blocks: waits while a render somebody waits for runs, unless
    // somebody waits for this one; asks `cancelled` about ten times a second meanwhile.
    void StepAside(const std::function<bool()>& cancelled);

   private:
    friend class RenderFlights;
    Ticket(RenderFlights& owner, std::filesystem::path file, std::shared_ptr<Flight> flight, bool waited);
    RenderFlights& owner_;
    std::filesystem::path file_;
    std::shared_ptr<Flight> flight_;
    bool waited_;
  };

  // Claims the render of `file`. While another thread holds it, waits for it to end, passing its
  // progress to `progress` and asking `cancelled` about ten times a second: null when cancelled.
  std::unique_ptr<Ticket> Claim(const std::filesystem::path& file, bool background, const ProgressFn& progress,
                                const std::function<bool()>& cancelled);

  // For tests: how many loads wait for the render of `file`; whether one holds it.
  int Waiters(const std::filesystem::path& file) const;
  bool Rendering(const std::filesystem::path& file) const;

 private:
  struct Flight {
    bool background = false;
    bool ended = false;
    int waiters = 0;
    double fraction = 0;
  };
  bool SomebodyWaitsForAnother(const Flight& mine) const;  // under mutex_

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::filesystem::path, std::shared_ptr<Flight>> flights_;
};

}  // namespace glyph
