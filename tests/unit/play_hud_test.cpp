// The display: its items in order, the boss's hit points, and the life boxes.
#include "play_fixture.h"

#include <string>

namespace {

class PlayHudTest : public PlayTest {
  protected:
    static std::string ColourName(int32_t colour) {
        // The order must match the indexes of ColorTable, and there must be a name for each index
        // below ColorCount, or the loop reads past the end.
        const char *names[] = {"Red", "Green", "Black", "White", "DarkGreen"};
        for (int32_t name = 0; name < ColorCount; ++name) {
            if (ColorTable[name] == colour) {
                return names[name];
            }
        }
        return "?";
    }

    // Turns the recorded calls into text lines in drawing order, so one comparison checks order,
    // place, colour and content together, and a failure prints readably.
    static std::vector<std::string> Described() {
        std::vector<std::string> lines;
        for (const kit::DrawCall &c : HeadlessDrawCalls()) {
            std::string line = std::to_string(c.x) + " " + std::to_string(c.y) + " ";
            if (c.kind == kit::DrawCall::Rect) {
                line = "rect " + line + std::to_string(c.x2) + " " + std::to_string(c.y2) + " " +
                       ColourName(c.colour) + (c.fill != 0 ? " filled" : " outline");
            } else if (c.kind == kit::DrawCall::Text) {
                line = "text " + line + ColourName(c.colour) + " " + std::to_string(c.textSize) +
                       " " + c.text;
            } else {
                // Other kinds keep their place in the list without details, so an unexpected
                // picture still makes the comparison fail.
                line = "other";
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::vector<int32_t> LifeBoxTops() {
        std::vector<int32_t> tops;
        for (const kit::DrawCall &c : HeadlessDrawCalls()) {
            // The green test leaves out the dark green shadows. PlayStep also outlines the side
            // panels in green, so this helper fits only after DrawHud on its own.
            if (c.kind == kit::DrawCall::Rect && c.colour == ColorTable[Green]) {
                tops.push_back(c.y);
            }
        }
        return tops;
    }
};

TEST_F(PlayHudTest, DrawsEveryItemInOrderWithItsShadowFirst) {
    frameCount = 1234;
    score = 56;
    SummonBoss();
    // The hit points follow the boss: 150 + 100 and 1 + 10 put the text at 250, 11. Shadows lie 2
    // right and 2 down, here at 252, 13. The frame number has none.
    Boss.x = 150;
    Boss.y = 1;
    Boss.alive = 42;
    Player.alive = 2;
    DrawHud();
    const std::vector<std::string> expected = {
        "text 600 460 Green 16 1234",      "text 12 462 DarkGreen 16 score 56",
        "text 10 460 Green 16 score 56",   "text 252 13 Black 16 HP 42",
        "text 250 11 White 16 HP 42",      "text 40 72 DarkGreen 16 LIFE",
        "text 38 70 Green 16 LIFE",        "rect 32 192 82 207 DarkGreen filled",
        "rect 30 190 80 205 Green filled", "rect 32 222 82 237 DarkGreen filled",
        "rect 30 220 80 235 Green filled",
    };
    EXPECT_EQ(Described(), expected);
}

TEST_F(PlayHudTest, LifeBoxesVanishFromTheTopAsLivesAreLost) {
    // The lowest box, at 220, stands for the last life, and each further life adds one 30 higher.
    // Four lives reach 130, five reach 100, and a sixth adds nothing. Zero and negative lives give
    // an empty list.
    const struct {
        int32_t lives;
        std::vector<int32_t> tops;
    } cases[] = {
        {6, {100, 130, 160, 190, 220}},
        {5, {100, 130, 160, 190, 220}},
        {4, {130, 160, 190, 220}},
        {1, {220}},
        {0, {}},
        {-3, {}},
    };
    for (const auto &c : cases) {
        Player.alive = c.lives;
        HeadlessClearDrawCalls();
        DrawHud();
        EXPECT_EQ(LifeBoxTops(), c.tops) << "lives " << c.lives;
    }
}

TEST_F(PlayHudTest, HitPointsShowOnlyWhileTheBossLives) {
    for (int32_t hitPoints : {0, -2, 1}) {
        // The boss's alive field holds its hit points, and a hit can leave it below zero, so -2
        // must hide the text just as 0 does.
        Boss.alive = hitPoints;
        HeadlessClearDrawCalls();
        DrawHud();
        const std::vector<std::string> lines = Described();
        const auto shown = std::count_if(lines.begin(), lines.end(), [](const std::string &line) {
            return line.find(" HP ") != std::string::npos;
        });
        // Two lines are expected because the text is drawn once as shadow and once in white.
        EXPECT_EQ(shown, hitPoints > 0 ? 2 : 0) << "hit points " << hitPoints;
    }
}

} // namespace
