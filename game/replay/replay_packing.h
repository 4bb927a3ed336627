// replay_packing.h: how a replay stays a few KB: the frames' steps as the bits that changed from
// the frame before (a varint each, deflated, in base64 on one line), and the whole file gzip'd
// (zcat shows its JSON lines).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "game/replay/replay.h"

namespace glyph {

std::string PackSteps(const std::vector<ReplayStep>& steps);
// Exactly `count` steps, or the reason the text holds no such thing.
Result<std::vector<ReplayStep>> UnpackSteps(std::string_view packed, size_t count);

std::string Gzip(std::string_view bytes);
// Refuses a stream that is damaged or would unpack past `limit` bytes.
Result<std::string> Gunzip(std::string_view bytes, size_t limit);
bool LooksGzipped(std::string_view bytes);
// The first line of a file, gzip'd or plain, read no further (at most `limit` bytes); nothing when
// it cannot be read.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file, size_t limit);

}  // namespace glyph
