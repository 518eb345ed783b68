// The Japanese texts of the title and result screens, as the Shift-JIS bytes
// the kit draws.
#pragma once

// "ハイスコア %d": the best score on the title screen.
constexpr const char *BestScoreFormat = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 %d";

// "ハイスコア更新": the new-record notice of the result screens.
constexpr const char *NewRecordText = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41\x8d\x58\x90\x56";
