// commands.h: glyphrun's commands, one file each; main.cpp picks one by its name.
#pragma once
#include <string>
#include <vector>

#include "engine/result.h"

namespace glyph::cli {

// Each runs with the arguments after its name and returns the exit code: 0 done, 1 failed (one
// line on stderr), 2 wrong usage.
int RunPlay(const std::vector<std::string>& args);
int RunSimulate(const std::vector<std::string>& args);
int RunScreenshot(const std::vector<std::string>& args);
int RunReplay(const std::vector<std::string>& args);
int RunServices(const std::vector<std::string>& args);
int RunSongs(const std::vector<std::string>& args);
int RunPaths(const std::vector<std::string>& args);
int RunIcon(const std::vector<std::string>& args);

extern const char* const kPlayUsage;
extern const char* const kSimulateUsage;
extern const char* const kScreenshotUsage;
extern const char* const kReplayUsage;
extern const char* const kServicesUsage;
extern const char* const kSongsUsage;
extern const char* const kPathsUsage;
extern const char* const kIconUsage;

int Fail(const char* command, const std::string& message);   // "glyphrun CMD: message" on stderr, 1
int Usage(const char* command, const std::string& message, const char* usage);  // message and usage, 2

// Takes the data folder's lock for the rest of the process (every command that writes there).
Status LockDataFolder();

}  // namespace glyph::cli
