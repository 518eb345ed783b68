// docs/sounds.png: the waveform of every sound file with its name, length,
// loudness and true peak.
#pragma once

#include "canvas.h"
#include "sound_files.h"

Canvas MakeSoundSheet(const std::vector<SoundFile> &files);
