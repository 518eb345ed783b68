#include "frame_stages.h"

#include "daily_title.h"
#include "kit_setup.h"
#include "replay_playback.h"
#include "replay_recording.h"

#if defined(__EMSCRIPTEN__)
#include "page_board.h"
#include "page_sender.h"
#else
#include "board_link.h"
#endif

namespace {

struct FrameStage {
    StageGroup group;
    void (*run)();
};

// In the order they run. The recording looks at the frame before anything
// draws over it; the board's seed is handed over before the daily run's,
// which takes its place once the day's is answered.
constexpr FrameStage Stages[] = {
    {StageGroup::Playback, SwitchSavingOff},   {StageGroup::Playback, ViewReplayFrame},
    {StageGroup::Playback, CheckReplayState},  {StageGroup::Playback, ShowRecordedResultNotice},
    {StageGroup::Playback, EndReplayWhenOver}, {StageGroup::Recording, RecordGameFrame},
#if defined(__EMSCRIPTEN__)
    {StageGroup::Board, CarryBoardErrands},
#else
    {StageGroup::Board, StartSenderOnce},      {StageGroup::Board, HandBoardSeedToNextGame},
#endif
    {StageGroup::Board, DailyRunFrame},
#if defined(__EMSCRIPTEN__)
    {StageGroup::Board, TellBoardLineToPage},  {StageGroup::Board, KeepNameTypedOnPage},
#endif
};

constexpr int32_t GroupCount = 3;
bool switchedOn[GroupCount] = {};

void RunFrameStages() {
    for (const FrameStage &stage : Stages) {
        if (switchedOn[static_cast<int32_t>(stage.group)]) {
            stage.run();
        }
    }
}

} // namespace

void SwitchOnStages(StageGroup group) {
    switchedOn[static_cast<int32_t>(group)] = true;
    kit::SetBeforeShowHook(RunFrameStages);
}
