// docs/media.png: every picture at three times its size with its name and
// format on mid-grey, and a play field at 1x to show them together as in the game.
#pragma once

#include "media_files.h"

Canvas MakeContactSheet(const std::vector<MediaFile> &files);
