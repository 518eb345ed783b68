// The kit's configuration, for the layer above the game: the program's entry
// point calls these before RunGame. The game never includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The folders a relative picture or sound path (media/...) is looked up in,
// in order; the first that holds the file is used. Empty (the default): the
// working directory alone.
void SetPictureFolders(const std::vector<std::string> &folders);

// Prints "zeku: <reason>" as one line on standard error.
void ReportFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Music and effect volumes in percent (0 to 100, clamped; both 100 at start).
void SetSoundVolumes(int32_t musicPercent, int32_t effectPercent);
// Muted, nothing is heard; the M key flips it while the game runs.
void SetMuted(bool mute);
bool IsMuted();

} // namespace kit
