// The sounds and music the game starts, each in the frame of its event, as the
// headless kit records them; and a sound file that is missing costs only that
// sound.
#include "play_fixture.h"
#include "scratch_directory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// "sound <name>", "music <name>" or "music stop", in call order.
std::vector<std::string> SoundRecord() {
    std::vector<std::string> record;
    for (const HeadlessSoundCall &call : HeadlessSoundCalls()) {
        switch (call.kind) {
        case HeadlessSoundCall::Effect:
            record.push_back("sound " + call.name);
            break;
        case HeadlessSoundCall::Music:
            record.push_back("music " + call.name);
            break;
        case HeadlessSoundCall::MusicStop:
            record.push_back("music stop");
            break;
        }
    }
    return record;
}

// Play scenes with the game's own sound files loaded from a scratch working
// directory (the result screen saves the best score there).
class SoundEventsTest : public PlayTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directory_symlink(std::filesystem::path(ZEKU_SOURCE_DIR) / "media",
                                                  "media");
        PlayTest::SetUp();
        LoadSounds();
        HeadlessClearSoundCalls();
    }
    void TearDown() override {
        HeadlessSetAfterPresentHook(nullptr);
        PlayTest::TearDown();
    }
    // The sounds of the next PlayStep alone.
    static std::vector<std::string> SoundsOfOneFrame() {
        HeadlessClearSoundCalls();
        PlayStep();
        PresentFrame();
        return SoundRecord();
    }

    // The boss in view with some hit points left, a shot about to hit it.
    static void ShotUnderTheBoss(int32_t hitPoints) {
        Place(Boss, 200, 10, 1).alive = hitPoints;
        Place(PlayerShots[0], 290, 150);
    }

    ScratchDirectory directory;
};

TEST_F(SoundEventsTest, EachEventOfPlayStartsItsSoundInItsFrame) {
    struct Case {
        const char *event;
        void (*arrange)();
        std::vector<std::string> heard;
    };
    // Frame 1 onward, so the stage theme (frame 0) stays out of the way; the
    // player rests in the lower left unless a case moves it.
    const Case cases[] = {
        {"fire pressed", [] { HeadlessSetPad(PadFire); }, {"sound player_shot"}},
        {"a shot destroys an enemy",
         [] {
             Place(Weavers[2], 300, 100, 0);
             Place(PlayerShots[0], 305, 112);
         },
         {"sound enemy_destroyed"}},
        {"two enemies destroyed in one frame sound once",
         [] {
             Place(Weavers[2], 300, 100, 0);
             Place(PlayerShots[0], 305, 112);
             Place(Weavers[5], 200, 100, 0);
             Place(PlayerShots[1], 205, 112);
         },
         {"sound enemy_destroyed"}},
        {"an enemy shot hits the player",
         [] { Place(DrifterShots[4], Player.x + 12, Player.y + 10); },
         {"sound player_hit"}},
        {"ramming an enemy",
         [] { Place(Fallers[1], Player.x, Player.y - 3); },
         {"sound player_hit", "sound enemy_destroyed"}},
        {"a shot hits the boss", [] { ShotUnderTheBoss(50); }, {"sound boss_hit"}},
        {"the last hit point",
         [] { ShotUnderTheBoss(1); },
         {"sound boss_hit", "sound boss_destroyed", "music stop"}},
        {"nothing happens", [] {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        Start(1);
        PlayUntil(1);
        c.arrange();
        EXPECT_EQ(SoundsOfOneFrame(), c.heard);
    }
}

TEST_F(SoundEventsTest, AnEnemyDroppingAShotStartsTheQuietBlip) {
    // The enemy's firing roll is the frame's first draw.
    Start(SeedStartingWith({{30, 1}}));
    frameCount = 1;
    Place(Weavers[0], 300, 100, 0);
    EXPECT_EQ(SoundsOfOneFrame(), std::vector<std::string>{"sound enemy_shot"});
    EXPECT_EQ(WeaverShots[0].alive, 1);
}

TEST_F(SoundEventsTest, TheStageThemeStartsThenTheBossThemeTakesOver) {
    EXPECT_EQ(SoundsOfOneFrame(), std::vector<std::string>{"music stage"});
    PlayUntil(1400);
    EXPECT_EQ(SoundsOfOneFrame(), std::vector<std::string>{"music boss"});
    EXPECT_GT(Boss.alive, 0);
}

TEST_F(SoundEventsTest, TheResultScreensStopTheMusicAndPlayTheirPhrase) {
    const struct {
        int32_t kind;
        std::vector<std::string> heard;
    } cases[] = {
        {SceneGameOver, {"music stop", "sound game_over"}},
        {SceneClear, {"music stop", "sound clear"}},
    };
    for (const auto &c : cases) {
        HeadlessClearSoundCalls();
        ResultScene(c.kind);
        EXPECT_EQ(SoundRecord(), c.heard) << c.kind;
    }
}

TEST_F(SoundEventsTest, TheTitlePlaysItsThemeAndTheStartPress) {
    HeadlessSetAfterPresentHook([](int32_t presented) {
        if (presented == 5) {
            HeadlessSetPad(PadFire);
        }
    });
    TitleScene();
    EXPECT_EQ(SoundRecord(), (std::vector<std::string>{"music title", "sound start"}));
}

TEST_F(SoundEventsTest, TheSameSoundTwiceInOneFrameStartsOnce) {
    PlaySound(SoundTable[BossHitSound]);
    PlaySound(SoundTable[BossHitSound]);
    PlaySound(SoundTable[PlayerHitSound]);
    PresentFrame();
    PlaySound(SoundTable[BossHitSound]);
    EXPECT_EQ(SoundRecord(),
              (std::vector<std::string>{"sound boss_hit", "sound player_hit", "sound boss_hit"}));
}

TEST(SoundFiles, AMissingSoundCostsOnlyThatSound) {
    ScratchDirectory directory;
    std::filesystem::copy(std::filesystem::path(ZEKU_SOURCE_DIR) / "media", "media");
    std::filesystem::remove("media/enemy_destroyed.wav");
    std::filesystem::remove("media/boss.ogg");
    HeadlessConfigure(1);
    KitStart();
    LoadSounds();
    for (int32_t row = 0; row < SoundCount; ++row) {
        EXPECT_EQ(SoundTable[row] < 0, row == EnemyDestroyedSound) << SoundPaths[row];
    }
    for (int32_t row = 0; row < MusicCount; ++row) {
        EXPECT_EQ(MusicTable[row] < 0, row == BossMusic) << MusicPaths[row];
    }
    PlaySound(SoundTable[EnemyDestroyedSound]);
    PlayMusic(MusicTable[BossMusic]);
    PlaySound(SoundTable[PlayerShotSound]);
    EXPECT_EQ(SoundRecord(), std::vector<std::string>{"sound player_shot"});
    KitFinish();
}

} // namespace
