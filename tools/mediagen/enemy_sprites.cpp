// The two enemy craft. A (Fallers, Weavers) is a crimson claw with bronze
// talons; B (Dashers, Drifters) is a violet disc between two pods. Both look
// down at the player with the enemy's green eye.
#include "pictures.h"

#include "pixel_grid.h"

IndexedPicture EnemyA() {
    static const std::vector<PaletteEntry> palette = {
        {'o', {60, 20, 48}},    // outline, dark plum
        {'d', {112, 24, 40}},   // crimson in shadow
        {'m', {184, 40, 56}},   // crimson
        {'l', {240, 96, 88}},   // crimson in light
        {'h', {255, 176, 150}}, // glint
        {'k', {120, 84, 40}},   // bronze in shadow
        {'n', {200, 148, 64}},  // bronze
        {'N', {255, 216, 120}}, // bronze in light
        {'e', {24, 120, 48}},   // eye rim
        {'E', {96, 240, 96}},   // eye
        {'Y', {224, 255, 200}}, // eye glint
        {'g', {64, 60, 80}},    // engine vents
        {'G', {120, 116, 140}}, // engine vents in light
    };
    // clang-format off
    return FromGrid({
        "........................................",
        "........................................",
        "...............oooooooooo...............",
        "...............oGGggggGGo...............",
        "..........ooooogGooooooGgooooo..........",
        ".........omlllllodmmmmdolllllmo.........",
        ".......oomlllllodmmmmmmdolllllmo........",
        "......omllllllodmmlmmmmmdolllllloo......",
        ".....omlllllllommlllmmmmmolllllllmo.....",
        "....omlllllllodmlllllmmmmdolllllllmo....",
        "...omllllllmmodmllhllmmmmdommllllllmo...",
        "...omlllllmmmommlllllmmmmmommmlllllmo...",
        "...olllllmmmodmmlllllmmmmmdommmlllllo...",
        "..omllllmmmoodmmmlllmmmmmmdoommmllllmo..",
        "..omlllmmmo.odmmmmlmmmmmmmdo.ommmlllmo..",
        "..ollllmmo..odmmmmkkkkmmmmdo..ommllllo..",
        ".omlllmmo...odmmmkeeeekmmmdo...ommlllmo.",
        ".omlllmmo...odmmkeeEEeekmmdo...ommlllmo.",
        ".omllmmo....oddmkeEYEEekmddo....ommllmo.",
        ".omllmmo....oddmkeEEEEekmddo....ommllmo.",
        ".omlmmdo.....odmkeeEEeekmdo.....odmmlmo.",
        ".omlmmo......oddmkeeeekmddo......ommlo..",
        "..ommmo......odddmkkkkmdddo......ommmo..",
        "..ommdo.......odddmmmmdddo.......ommmo..",
        "..onno........oddddddddddo.......onnno..",
        "..oNNo.........oddddddddo.........oNNo..",
        "..oNNo..........okknkkko..........oNno..",
        "...oNo...........oknkko...........oNo...",
        "...oNo............onko............oNo...",
        "...oNo............okko............oo....",
        "....oo.............oo.............oo....",
        "....o..............oo..............o....",
        "...................oo...................",
        "........................................",
        "........................................",
    }, palette);
    // clang-format on
}

IndexedPicture EnemyB() {
    static const std::vector<PaletteEntry> palette = {
        {'o', {40, 24, 72}},    // outline, deep violet
        {'p', {72, 36, 112}},   // violet in shadow
        {'v', {120, 64, 176}},  // violet
        {'V', {176, 124, 224}}, // violet in light
        {'h', {228, 200, 255}}, // glint
        {'a', {232, 120, 32}},  // running lights
        {'A', {255, 220, 120}}, // running lights, lit
        {'e', {24, 120, 48}},   // eye rim
        {'E', {96, 240, 96}},   // eye
        {'Y', {224, 255, 200}}, // eye glint
        {'g', {64, 60, 80}},    // struts
        {'G', {130, 126, 150}}, // struts in light
    };
    // clang-format off
    return FromGrid({
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        ".................oooooo.................",
        "...ooo........ooovVvvvvooo........ooo...",
        "...ovo.......ovVVVVVVVvvvvo.......ovo...",
        "..ovApo.....ovhhAhVVVVVAvvvo.....opAvo..",
        "..ovvvo....ovVhhhhVVVVVVvvvvo....ovvvo..",
        "..ovvvo...ovVVhhppppppppVvvvvo...ovvvo..",
        ".ovvvvpo.ovvVVhpvvvvvvvvpvvvvvo.opvvvvo.",
        ".ovvvvpo.ovvVVpvvVVVVvvvvpvvvvo.opvvvvo.",
        ".ovvvvpo.ovAVpvvVVoooovvvvpvavo.opvvvvo.",
        ".ovvvvpgovvvVpvVooeeeeoovvpvvvvogpvvvvo.",
        ".ovvvvpGpvvvpvvVoeeEEeeovvvpvvvpGpvvvvo.",
        ".ovvvvpgpvvvpvvoeeEEEEeeovvpvvvpgpvvvvo.",
        ".ovvvvpgpvvvpvvoeEEYEEEeovvpvvvpgpvvvvo.",
        ".ovvvvpgpvvvpvvoeEEEEEEeovvpvvvpgpvvvvo.",
        ".opvvppgovvvpvvoeeEEEEeeovvpvvvogppvvpo.",
        ".opvvppo.ovvvpvvoeeEEeeovvpvvvo.oppvvpo.",
        ".opppppo.ovavpvvooeeeeoovvpvavo.opppppo.",
        ".oppappo.opvvvpvvvoooovvvpvvvpo.oppappo.",
        "..opppo...opvvvpvvvvvvvvpvvvpo...opppo..",
        "..opppo....ovvvvppppppppvvvvo....opppo..",
        "..opapo.....opvvvvvvvvvvvvpo.....opapo..",
        "...opo.......opvavvvvvvavpo.......opo...",
        "...ooo........oooppppppooo........ooo...",
        ".................oooooo.................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
    }, palette);
    // clang-format on
}
