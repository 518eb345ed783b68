// The page's watch (web/watch_bar.js): the bar under the picture learns the
// run's length, its marks and the frame shown, and asks the viewer for the
// frame clicked or dragged to.
#pragma once

// Before RunGame, after PlayBack.
void LinkViewerToPage();
