// The materials both sides are built from, darkest stop first (the darkest
// stop is also the rim, so none comes near the transparent black).
#pragma once

#include "colour.h"

// The enemy: crimson armour, gunmetal, bronze, and the green eye.
inline const Ramp CrimsonArmour = {{52, 18, 36},  {100, 22, 40},   {152, 34, 50},
                                   {204, 60, 66}, {240, 124, 112}, {255, 204, 184}};
inline const Ramp Gunmetal = {{30, 30, 48},    {56, 56, 78},    {86, 86, 112},
                              {120, 120, 150}, {166, 166, 196}, {224, 224, 244}};
inline const Ramp Bronze = {{62, 38, 22},   {112, 74, 34},   {172, 122, 54},
                            {216, 168, 82}, {250, 216, 132}, {255, 246, 204}};
inline const Ramp EnemyEye = {{14, 64, 34},    {24, 120, 52},   {60, 190, 80},
                              {120, 240, 110}, {210, 255, 190}, {255, 255, 240}};

// The player's side: white and blue hull, red trim, cyan glass.
inline const Ramp WhiteHull = {{30, 40, 92},    {90, 110, 170},  {160, 180, 225},
                               {214, 226, 248}, {240, 246, 255}, {255, 255, 255}};
inline const Ramp RedTrim = {{64, 16, 32},  {128, 28, 48},   {188, 40, 60},
                             {226, 70, 80}, {250, 140, 140}, {255, 210, 210}};
inline const Ramp CyanGlass = {{12, 40, 96},   {20, 80, 150},   {40, 130, 200},
                               {90, 190, 240}, {170, 235, 255}, {240, 255, 255}};
