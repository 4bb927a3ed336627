// render_flights.cpp: claims, waits and stepping aside.
#include "game/song/render_flights.h"

#include <chrono>

namespace glyph {
namespace fs = std::filesystem;

namespace {
// How often a waiting load passes progress on and asks whether it was cancelled.
constexpr auto kPoll = std::chrono::milliseconds(100);
}  // namespace

RenderFlights& RenderFlights::Get() {
  // Never destroyed: a song render on the background queue's worker may still hold a ticket while
  // the process's statics go at its end (a test binary that never shuts the queue down).
  static RenderFlights* flights = new RenderFlights;
  return *flights;
}

RenderFlights::Ticket::Ticket(RenderFlights& owner, fs::path file, std::shared_ptr<Flight> flight, bool waited)
    : owner_(owner), file_(std::move(file)), flight_(std::move(flight)), waited_(waited) {}

RenderFlights::Ticket::~Ticket() {
  {
    std::lock_guard lock(owner_.mutex_);
    flight_->ended = true;
    owner_.flights_.erase(file_);
  }
  owner_.changed_.notify_all();
}

void RenderFlights::Ticket::Report(double fraction) {
  std::lock_guard lock(owner_.mutex_);
  flight_->fraction = fraction;
}

bool RenderFlights::SomebodyWaitsForAnother(const Flight& mine) const {
  if (mine.waiters > 0) return false;  // then this render is the one somebody waits for
  for (const auto& [file, flight] : flights_)
    if (flight.get() != &mine && !flight->background) return true;
  return false;
}

void RenderFlights::Ticket::StepAside(const std::function<bool()>& cancelled) {
  if (!flight_->background) return;  // set once at the claim, never changed
  std::unique_lock lock(owner_.mutex_);
  while (owner_.SomebodyWaitsForAnother(*flight_)) {
    owner_.changed_.wait_for(lock, kPoll);
    lock.unlock();
    const bool stop = cancelled && cancelled();
    lock.lock();
    if (stop) return;
  }
}

std::unique_ptr<RenderFlights::Ticket> RenderFlights::Claim(const fs::path& file, bool background,
                                                            const ProgressFn& progress,
                                                            const std::function<bool()>& cancelled) {
  bool waited = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    auto it = flights_.find(file);
    if (it == flights_.end()) {
      auto flight = std::make_shared<Flight>();
      flight->background = background;
      flights_.emplace(file, flight);
      lock.unlock();
      changed_.notify_all();  // a background render may have to step aside now
      return std::unique_ptr<Ticket>(new Ticket(*this, file, std::move(flight), waited));
    }
    waited = true;
    std::shared_ptr<Flight> other = it->second;
    ++other->waiters;
    changed_.notify_all();  // a render that steps aside goes on: somebody waits for it
    while (!other->ended) {
      changed_.wait_for(lock, kPoll);
      const double fraction = other->fraction;
      const bool ended = other->ended;
      lock.unlock();
      if (progress && !ended) progress(fraction);
      const bool stop = cancelled && cancelled();
      lock.lock();
      if (stop) {
        --other->waiters;
        changed_.notify_all();
        return nullptr;
      }
    }
    --other->waiters;
  }
}

int RenderFlights::Waiters(const fs::path& file) const {
  std::lock_guard lock(mutex_);
  auto it = flights_.find(file);
  return it == flights_.end() ? 0 : it->second->waiters;
}

bool RenderFlights::Rendering(const fs::path& file) const {
  std::lock_guard lock(mutex_);
  return flights_.count(file) > 0;
}

}  // namespace glyph
