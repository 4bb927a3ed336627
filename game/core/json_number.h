// json_number.h: a double as the JSON document writer prints it (its shortest-digits form, "1.5",
// "0.0004", "1e-05", "12.0"), character for character, at a fraction of its cost. Long outputs
// full of numbers (every note of a song) are written with it instead of through a document.
#pragma once

namespace glyph {

// Writes `value` at `out` (room for 48 characters: it may write past the end it returns) and returns the end. Finite values only: the
// document writer prints NaN and the infinities as null, which is the caller's to write.
char* WriteJsonNumber(char* out, double value);

}  // namespace glyph
