/*
 * Links the replay viewer to the page's bar: on each call from the viewer, OnViewerFrame tells the
 * page the length, the frame and whether the picture is held, hands over the marks once they are
 * found, and passes on a jump the page has left.
 */
#include "page_watch.h"

#include "replay_viewer.h"

#include <emscripten.h>

#include <vector>

namespace {

bool marksTold = false;

// As the page's board, the page never calls into the game: it leaves its
// ask in Module.zekuWatchJump, and the game takes it.
// clang-format off
EM_JS(void, TellPageFrame, (int frames, int frame, int held), {
    var watch = Module['zekuWatch'] = Module['zekuWatch'] || {marks: null};
    watch.frames = frames;
    watch.frame = frame;
    watch.held = held !== 0;
});

// Needs TellPageFrame to have run before, which makes the `zekuWatch` object.
EM_JS(void, TellPageMarks, (const int *frames, const int *kinds, int count), {
    var names = ['life', 'boss', 'boss-down'];
    var marks = [];
    for (var i = 0; i < count; i++) {
        marks.push({frame: HEAP32[(frames >> 2) + i], kind: names[HEAP32[(kinds >> 2) + i]]});
    }
    Module['zekuWatch'].marks = marks;
});

// Deleting the ask makes each jump happen once. 12.7 gives 12, -5 gives 0, and no number gives -1,
// which OnViewerFrame ignores.
EM_JS(int, TakePageJump, (), {
    var frame = Module['zekuWatchJump'];
    delete Module['zekuWatchJump'];
    return typeof frame === 'number' && isFinite(frame) ? Math.max(0, Math.floor(frame)) : -1;
});
// clang-format on

void OnViewerFrame() {
    TellPageFrame(ViewerLength(), ViewerFrame(), ViewerHeld() ? 1 : 0);
    if (!marksTold && ViewerMarksFound()) {
        marksTold = true;
        std::vector<int> frames;
        std::vector<int> kinds;
        for (const ReplayMark &mark : ViewerMarks()) {
            frames.push_back(mark.frame);
            kinds.push_back(static_cast<int>(mark.kind));
        }
        TellPageMarks(frames.data(), kinds.data(), static_cast<int>(frames.size()));
    }
    const int jump = TakePageJump();
    if (jump >= 0) {
        AskViewerJump(jump);
    }
}

} // namespace

void LinkViewerToPage() {
    SetViewerListener(OnViewerFrame);
}
