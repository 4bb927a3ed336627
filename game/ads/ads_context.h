// ads_context.h: the record whose fields become the parameters of an ad service's analytics
// events, and the names of those events and parameters.
#pragma once
#include <string>

#include "game/services/service_registry.h"

namespace glyph {

// Holds what an ad service's events say about the current ad, next to the fixed names those events
// go out under. The fields are plain shared state: a trigger writes them through the service's
// Context(), and AdEventParameters reads them each time an event is sent. A change made between a
// request and its callbacks therefore shows in the later events.
class AdsContext : public PlainService {
 public:
  std::string SongId;    // "song_id"
  std::string SongName;  // "song_name"
  std::string Screen;    // "screen"
  // FillAdsContext does not touch it, and it is sent even at 0: only empty texts count as absent.
  int Level = 0;         // "level"
  std::string Type;      // "type": what a rewarded video is for (rewarded-video events only)

  static constexpr const char* SONG_ID = "song_id";
  static constexpr const char* SONG_NAME = "song_name";
  static constexpr const char* SCREEN = "screen";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TYPE = "type";

  // Values for Type, not parameter names; they are sent as the text of "type".
  static constexpr const char* ADS_TYPE_CONTINUE = "continue";
  static constexpr const char* ADS_TYPE_DIAMOND = "getdiamond";
  static constexpr const char* ADS_TYPE_X2DIAMOND = "x2diamond";
  static constexpr const char* ADS_TYPE_UNLOCKSONG = "unlocksong";
};

// IronsourceBanner keeps its own members with the two "bannerads_" texts, so a renamed banner
// event must change in both places.
struct VideoAdsEventTypes {
  static constexpr const char* EVENT_VIDEOADS_SHOW_READY = "videoads_show_ready";
  static constexpr const char* EVENT_VIDEOADS_SHOW_NOTREADY = "videoads_show_notready";
  static constexpr const char* EVENT_VIDEOADS_SHOW = "videoads_show";
  static constexpr const char* EVENT_VIDEOADS_SHOW_FAILED = "videoads_show_failed";
  static constexpr const char* EVENT_VIDEOADS_FINISH = "videoads_finish";
  static constexpr const char* EVENT_VIDEOADS_CLICK = "videoads_click";
  static constexpr const char* EVENT_BANNERADS_SHOW = "bannerads_show";
  static constexpr const char* EVENT_BANNERADS_CLICK = "bannerads_click";
};

// A load sends the request name first, then the success or failed name when the network calls
// back.
struct FullAdsTypes {
  static constexpr const char* EVENT_FULLADS_REQUEST = "fullads_request";
  static constexpr const char* EVENT_FULLADS_REQUEST_FAILED = "fullads_request_failed";
  static constexpr const char* EVENT_FULLADS_REQUEST_SUCCESS = "fullads_request_success";
  static constexpr const char* EVENT_FULLADS_SHOW_READY = "fullads_show_ready";  // never sent
  static constexpr const char* EVENT_FULLADS_SHOW_NOTREADY = "fullads_show_notready";
  static constexpr const char* EVENT_FULLADS_SHOW = "fullads_show";
  static constexpr const char* EVENT_FULLADS_SHOW_FAILED = "fullads_show_failed";
  static constexpr const char* EVENT_FULLADS_FINISH = "fullads_finish";
  static constexpr const char* EVENT_FULLADS_CLICK = "fullads_click";
};

}  // namespace glyph
