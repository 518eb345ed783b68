// When the pause key may pause.
#pragma once

// Only in play: the title and the result screens run on as they are.
bool InPlay();
