// A play scene on the headless backend with distinct picture handles, and
// helpers that read the draw record and the random generator.
#pragma once

#include "actors.h"
#include "headless/headless.h"
#include "headless_run.h"
#include "kit.h"
#include "media.h"
#include "play.h"
#include "scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

// The handle the fixture gives each ImageTable row, so draws can be told apart
// without the pictures.
inline int32_t FakeHandle(ImageName row) {
    return 100 + row;
}

// The value RandomUpTo(n) makes of one generator output.
inline int32_t Scale(uint32_t output, int32_t n) {
    return static_cast<int32_t>((uint64_t{output} * (static_cast<uint64_t>(n) + 1)) >> 32);
}

// The first seed whose generator starts with the given RandomUpTo results,
// each a pair {n, result}.
inline uint32_t SeedStartingWith(const std::vector<std::pair<int32_t, int32_t>> &draws) {
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 generator(seed);
        const bool matches = std::all_of(draws.begin(), draws.end(), [&](const auto &draw) {
            return Scale(static_cast<uint32_t>(generator()), draw.first) == draw.second;
        });
        if (matches) {
            return seed;
        }
    }
}

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::copy(std::begin(ImageTable), std::end(ImageTable), savedImages_);
        Start(1);
    }
    void TearDown() override {
        HeadlessSetPad(0);
        KitFinish();
        std::copy(std::begin(savedImages_), std::end(savedImages_), ImageTable);
        SceneNumber = SceneTitle;
    }

    // The game's start-up into a fresh stage, with the generator seeded.
    void Start(uint32_t seed) {
        seed_ = seed;
        HeadlessConfigure(seed);
        KitStart();
        HeadlessSetPad(0);
        MakeColors();
        for (int32_t row = 0; row < ImageCount; ++row) {
            ImageTable[row] = FakeHandle(static_cast<ImageName>(row));
        }
        ClearActorRecords();
        InitTemplates();
        SelectDrawTarget(BackBufferTarget);
        ResetStage();
        SceneNumber = ScenePlay;
        HeadlessClearDrawCalls();
    }

    // How many numbers the game has drawn since the seeding. Uses up one more.
    int32_t DrawsSoFar() const {
        const int32_t next = RandomUpTo(INT32_MAX);
        std::mt19937 generator(seed_);
        for (int32_t count = 0; count < 100000; ++count) {
            if (Scale(static_cast<uint32_t>(generator()), INT32_MAX) == next) {
                return count;
            }
        }
        return -1;
    }

    static int32_t CountInPlay(const ActorPool &pool) {
        return static_cast<int32_t>(std::count_if(std::begin(pool), std::end(pool),
                                                  [](const Actor &a) { return a.alive > 0; }));
    }

    // Puts an actor in play at a position.
    static Actor &Place(Actor &actor, int32_t x, int32_t y, int32_t phase = 0) {
        actor.x = x;
        actor.y = y;
        actor.phase = phase;
        actor.alive = 1;
        return actor;
    }

    static std::vector<kit::DrawCall> ImageDraws() {
        std::vector<kit::DrawCall> draws;
        for (const kit::DrawCall &call : HeadlessDrawCalls()) {
            if (call.kind == kit::DrawCall::Image) {
                draws.push_back(call);
            }
        }
        return draws;
    }

    // How many times the picture was drawn at (x, y) since the record was cleared.
    static int32_t CountImageDraws(ImageName row, int32_t x, int32_t y) {
        const std::vector<kit::DrawCall> draws = ImageDraws();
        return static_cast<int32_t>(std::count_if(draws.begin(), draws.end(), [&](const auto &c) {
            return c.image == FakeHandle(row) && c.x == x && c.y == y;
        }));
    }

    // Runs PlayStep until frameCount reaches `frame`, with the pad as it is.
    static void PlayUntil(int32_t frame) {
        while (frameCount < frame) {
            PlayStep();
        }
    }

  private:
    uint32_t seed_ = 1;
    int32_t savedImages_[ImageCount] = {};
};
