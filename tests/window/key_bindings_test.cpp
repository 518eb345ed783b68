// The bindings as a player writes them: key names and joypad buttons in a
// list, what is skipped with a note, and what falls back on the defaults.
// Keys held on a real keyboard are tested by window_cases.sh.
#include "kit_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Bindings are state shared by the whole process, so every test ends by putting the defaults back.
// Without that, a list bound in one test would still be in force in the next, and the test of the
// defaults would depend on the order of running.
class KeyBindingsTest : public testing::Test {
  protected:
    void TearDown() override { kit::ResetBindings(); }

    // Binds the list and returns what it wrote on standard error.
    static std::string Bind(kit::Action action, const char *list) {
        // The capture has to begin before the binding, because the notes are written during the
        // call. Fetching the text ends the capture, so each call returns its own notes alone and
        // the next can start afresh.
        testing::internal::CaptureStderr();
        kit::BindAction(action, list);
        return testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(KeyBindingsTest, TheDefaultsAreTheArrowsTheKeypadZAndP) {
    const struct {
        kit::Action action;
        const char *name;
        const char *keys;
    } defaults[] = {
        {kit::ActionUp, "up", "Up, Keypad 8"},       {kit::ActionDown, "down", "Down, Keypad 2"},
        {kit::ActionLeft, "left", "Left, Keypad 4"}, {kit::ActionRight, "right", "Right, Keypad 6"},
        {kit::ActionFire, "fire", "Z, button 0"},    {kit::ActionPause, "pause", "P, button 6"},
    };
    for (const auto &d : defaults) {
        EXPECT_STREQ(kit::ActionName(d.action), d.name);
        EXPECT_EQ(kit::DescribeBinding(d.action), d.keys) << d.name;
    }
}

TEST_F(KeyBindingsTest, ListsOfKeysAndButtonsAreReadAsWritten) {
    const struct {
        const char *list;
        const char *bound;
    } cases[] = {
        {"X", "X"},
        {"x", "X"},
        {"  Left Shift ,button 3", "Left Shift, button 3"},
        {"keypad 5, Space, Return", "Keypad 5, Space, Return"},
        {"button start, button a", "button 6, button 0"},
        {"BUTTON 12", "button 12"},
        {"Z,,Z", "Z, Z"},
        {"F1, 1", "F1, 1"},
        {"comma, .", "Comma, ."},
    };
    // Each list replaces the one before it, so no reset is needed between cases. The table also
    // fixes that an empty entry vanishes without a note while a repeated key stays: "Z,,Z" gives
    // "Z, Z". Named buttons come back as numbers, "button start" as "button 6".
    for (const auto &c : cases) {
        EXPECT_EQ(Bind(kit::ActionFire, c.list), "") << c.list;
        EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), c.bound) << c.list;
        // What is described binds the same again: the settings file keeps it.
        EXPECT_EQ(Bind(kit::ActionFire, kit::DescribeBinding(kit::ActionFire).c_str()), "");
        EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), c.bound) << c.list;
    }
}

TEST_F(KeyBindingsTest, WhatNamesNothingIsSkippedWithOneLineNamingIt) {
    const struct {
        const char *list;
        const char *bound;
        const char *note;
    } cases[] = {
        {"Zed, X", "X", "zeku: no key named \"Zed\" for fire: skipped\n"},
        {"X, button 64", "X", "zeku: no joypad button 64 for fire: skipped\n"},
        {"button jump, X", "X", "zeku: no joypad button jump for fire: skipped\n"},
        {"X, button -1", "X", "zeku: no joypad button -1 for fire: skipped\n"},
        {"buttons 1, X", "X", "zeku: no key named \"buttons 1\" for fire: skipped\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Bind(kit::ActionFire, c.list), c.note) << c.list;
        EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), c.bound) << c.list;
        // Every case expects X, so a binding left over from the case before would hide a list that
        // bound nothing.
        kit::ResetBindings();
    }
}

TEST_F(KeyBindingsTest, AnActionLeftWithNothingKeepsItsDefault) {
    // Up gets a binding of its own first, so that the last check can show that fire falling back
    // does not reset the other actions.
    EXPECT_EQ(Bind(kit::ActionUp, "W"), "");
    const struct {
        const char *list;
        int notes;
    } cases[] = {{"", 0}, {" , ,", 0}, {"Nothing", 1}, {"Nothing, button x9", 2}};
    // Blank entries cost no note, and every bad entry costs one line: "Nothing, button x9" gives
    // two.
    for (const auto &c : cases) {
        const std::string notes = Bind(kit::ActionFire, c.list);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), c.notes) << c.list;
        EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), "Z, button 0") << c.list;
    }
    EXPECT_EQ(kit::DescribeBinding(kit::ActionUp), "W") << "other actions keep theirs";
}

TEST_F(KeyBindingsTest, MoreThanEightKeysOrButtonsAreSkipped) {
    const std::string notes =
        Bind(kit::ActionFire, "A, B, C, D, E, F, G, H, I, button 0, button 1, button 2, button 3, "
                              "button 4, button 5, button 6, button 7, button 8");
    EXPECT_EQ(notes, "zeku: more than 8 keys for fire: I skipped\n"
                     "zeku: more than 8 buttons for fire: button 8 skipped\n");
    EXPECT_EQ(kit::DescribeBinding(kit::ActionFire),
              "A, B, C, D, E, F, G, H, button 0, button 1, button 2, button 3, button 4, button 5, "
              "button 6, button 7");
}
