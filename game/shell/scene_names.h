// scene_names.h: the names of the app's scenes. The first scene's name is ours ("Splash"); the
// others are the names every part of the game travels by.
#pragma once
#include <string_view>

namespace glyph {

inline constexpr std::string_view kSplashScene = "Splash";
inline constexpr std::string_view kLoadingScene = "LoadingScene";
inline constexpr std::string_view kTutorialScene = "Tutorial";
inline constexpr std::string_view kLevelSelectScene = "LevelSelect";
inline constexpr std::string_view kFirstSongScene = "Level1";  // where the tutorial ends
inline constexpr std::string_view kAnalyticsSampleScene = "AnalyticsSample";  // a developer's check (F12)
inline constexpr std::string_view kAdSampleScene = "AdSample";                // a developer's check (F10)

}  // namespace glyph
