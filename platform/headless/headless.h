// Control of the headless backend: no window and no waiting. Tests and the
// simulator script the pad and read back the draw record and the back buffer.
#pragma once

#include "core/kit_core.h"
#include "kit_setup.h"

#include <cstdint>
#include <string>
#include <vector>

// Seed for RandomUpTo, used by the next KitStart and every ReseedRandom
// (default 1).
void HeadlessConfigure(uint32_t seed);

// What ReadPad returns and whether Escape reads as held, until changed.
void HeadlessSetPad(int32_t bits);
void HeadlessSetEscape(bool down);

// Called at every ReadPad, before it answers, with the number of reads so far
// (1 for the first): a test changes the pad while a scene polls it without
// presenting frames.
using ReadPadHook = void (*)(int32_t reads);
void HeadlessSetReadPadHook(ReadPadHook hook);

// From now on ProcessMessage returns -1, and WaitMillis ends at once.
void HeadlessRequestQuit();

// Called at the end of every PresentFrame with the number of frames presented
// so far (1 for the first); a test drives the pad frame by frame from it.
using AfterPresentHook = void (*)(int32_t presented);
void HeadlessSetAfterPresentHook(AfterPresentHook hook);
int32_t HeadlessPresentCount();

// What ChangeWindowMode and SetWindowTitle last recorded (mode -1, title ""
// until called).
int32_t HeadlessWindowMode();
const char *HeadlessWindowTitle();

// What kit::ChooseDisplayMode last recorded (scale -1 until called).
kit::DisplayMode HeadlessDisplayMode();

// Milliseconds WaitMillis was asked to wait, in total (it never sleeps).
int64_t HeadlessWaitedMillis();

// Whether KitStart sets up the record of drawing calls below (the default).
void HeadlessKeepDrawRecord(bool keep);

// Every drawing call since the last HeadlessClearDrawCalls (or KitStart).
const std::vector<kit::DrawCall> &HeadlessDrawCalls();
void HeadlessClearDrawCalls();

// A sound started or a change of music, with the name of its file (no folder,
// no extension); empty for MusicStop.
struct HeadlessSoundCall {
    enum Kind { Effect, Music, MusicStop } kind;
    std::string name;
};

// Every sound call since the last HeadlessClearSoundCalls (or KitStart).
const std::vector<HeadlessSoundCall> &HeadlessSoundCalls();
void HeadlessClearSoundCalls();
// What kit::SetSoundVolumes last set (both 100 until called).
int32_t HeadlessMusicVolume();
int32_t HeadlessEffectVolume();
