// The options' rules: the cursor's way round the items, the volume steps, a
// name typed or stepped letter by letter, and a press bound to an action,
// swapped with the action that held it.
#include "options_menu.h"

#include <gtest/gtest.h>

namespace {

// NextItem moves one place along a closed ring, so a step back from the first item lands on the
// last, and a step on from the last returns to the first.
TEST(OptionsMenuTest, TheCursorGoesRoundEveryItemAndEachActionHasItsItem) {
    EXPECT_EQ(NextItem(OptionItem::Music, -1), OptionItem::Back);
    EXPECT_EQ(NextItem(OptionItem::Back, 1), OptionItem::Music);
    EXPECT_EQ(NextItem(OptionItem::BoardName, 1), OptionItem::BoardAddress)
        << "the address is typed there, as the name is";
    EXPECT_EQ(NextItem(OptionItem::BoardAddress, 1), OptionItem::BoardLink);
    EXPECT_EQ(NextItem(OptionItem::Back, -1), OptionItem::BoardUseCode);
    OptionItem item = OptionItem::Music;
    // As many steps as there are items must end where they began. Were one item skipped, the ring
    // would have eighteen places and the nineteenth step would end one past Music.
    for (int32_t i = 0; i < OptionItemCount; ++i) {
        item = NextItem(item, 1);
    }
    EXPECT_EQ(item, OptionItem::Music) << "nineteen items can be chosen";
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        kit::Action bound = kit::ActionUp;
        EXPECT_TRUE(KeyItemAction(KeyItemOf(static_cast<kit::Action>(action)), bound));
        EXPECT_EQ(bound, action) << "each action has its key item";
    }
    // An item that is no key item is told apart by the return value alone, so the action passed in
    // is not looked at afterwards.
    kit::Action none = kit::ActionUp;
    EXPECT_FALSE(KeyItemAction(OptionItem::DefaultKeys, none));
}

TEST(OptionsMenuTest, VolumesStepByTenWithinZeroAndAHundred) {
    // A volume off the tens goes to the next ten in the step's direction, not by a full ten: 41
    // goes up to 50, not 51, and 95 goes down to 90, not 85. At 0 and 100 a step outwards changes
    // nothing.
    const struct {
        int32_t volume, step, expected;
    } cases[] = {{100, 1, 100}, {100, -1, 90}, {0, -1, 0},   {0, 1, 10},
                 {95, 1, 100},  {95, -1, 90},  {41, -1, 40}, {41, 1, 50}};
    for (const auto &c : cases) {
        EXPECT_EQ(SteppedVolume(c.volume, c.step), c.expected) << c.volume << " stepped " << c.step;
    }
}

TEST(OptionsMenuTest, AnAddressTakesPrintableCharactersWithoutSpaces) {
    EXPECT_EQ(AddressWithTyped("https://", "board.example.org:8650/x?a=1"),
              "https://board.example.org:8650/x?a=1");
    // Unfit bytes are dropped one by one and the rest is kept: the spaces, the tab, both bytes of
    // the accented letter and the delete character go, while a and b stay.
    EXPECT_EQ(AddressWithTyped("http://", " a b\t\xC3\xA9\x7f"), "http://ab");
    // Typing past the limit keeps what still fits: 199 characters leave room for the b, and c and
    // d are dropped.
    EXPECT_EQ(AddressWithTyped(std::string(199, 'a'), "bcd"), std::string(199, 'a') + "b")
        << "200 characters at most";
}

TEST(OptionsMenuTest, ALinkCodeTakesItsOwnLettersTypedOrSteppedAndShowsItsGroups) {
    // The code is held in capitals without its dash, so one typed in small letters with the dash
    // comes out the same.
    EXPECT_EQ(CodeWithTyped("", "wdjb-mjht"), "WDJBMJHT");
    // The x is dropped only because eight letters are already there; it is a letter of the code,
    // as the step down from B shows.
    EXPECT_EQ(CodeWithTyped("WD", "a1 jBmjhtx"), "WDJBMJHT") << "no vowel, digit or ninth letter";
    EXPECT_EQ(CodeWithLetterStepped("", 1), "B");
    EXPECT_EQ(CodeWithLetterStepped("WB", 1), "WC");
    EXPECT_EQ(CodeWithLetterStepped("WB", -1), "WX") << "round the letters";
    // The dash is put in for display only, and three letters are too few to get one.
    EXPECT_EQ(ShownCode("WDJBMJHT"), "WDJB-MJHT");
    EXPECT_EQ(ShownCode("WDJ"), "WDJ");
}

TEST(OptionsMenuTest, ANameTakesOnlyWhatANameMayHold) {
    EXPECT_EQ(NameWithTyped("Ace", " pilot-1.\xC3\xA9!"), "Ace pilot-1.");
    // The 23 letters already there leave room for one more, so X is taken and Y and Z are dropped.
    EXPECT_EQ(NameWithTyped("ABCDEFGHIJKLMNOPQRSTUVW", "XYZ"), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(NameWithLetterStepped("", 1), "A");
    EXPECT_EQ(NameWithLetterStepped("AB", 1), "AC");
    EXPECT_EQ(NameWithLetterStepped("A", -1), ".") << "down from A goes round to the last";
    // A step changes the last character only. The full stop is the last in the ring, so a step up
    // from it gives A and leaves the Z before it alone.
    EXPECT_EQ(NameWithLetterStepped("Z.", 1), "ZA");
}

// One list per action, indexed by kit::Action, with entries parted by a comma and a space. An
// entry such as "button 0" is of the button kind, the others are keys. Every test makes its own
// copy, so changes do not carry over.
struct Lists {
    KeyLists lists = {"Up, Keypad 8",    "Down, Keypad 2", "Left, Keypad 4",
                      "Right, Keypad 6", "Z, button 0",    "P, button 6"};
};

TEST(OptionsMenuTest, APressTakesThePlaceOfTheFirstKeyOrButton) {
    // A press replaces the first entry of its own kind and leaves the other kind alone. Up has two
    // keys and no button, so W replaces only the first key, while button 11 is added at the end.
    // Z, which fire already holds, is accepted and changes nothing.
    const struct {
        kit::Action action;
        const char *press;
        const char *expected;
    } cases[] = {
        {kit::ActionFire, "X", "X, button 0"},
        {kit::ActionFire, "button 2", "Z, button 2"},
        {kit::ActionUp, "W", "W, Keypad 8"},
        {kit::ActionUp, "button 11", "Up, Keypad 8, button 11"},
        {kit::ActionFire, "Z", "Z, button 0"},
    };
    for (const auto &c : cases) {
        // Fresh lists for each row: the last one needs Z still bound to fire, which the first row
        // replaces.
        Lists keys;
        kit::Action holder = kit::ActionPause;
        EXPECT_TRUE(BindPress(keys.lists, c.action, c.press, holder)) << c.press;
        EXPECT_EQ(keys.lists[c.action], c.expected) << c.press;
    }
}

TEST(OptionsMenuTest, APressAnotherActionHoldsIsRefusedThenSwapped) {
    Lists keys;
    kit::Action holder = kit::ActionFire;
    EXPECT_FALSE(BindPress(keys.lists, kit::ActionFire, "Up", holder));
    EXPECT_EQ(holder, kit::ActionUp);
    EXPECT_EQ(keys.lists[kit::ActionFire], "Z, button 0") << "nothing changes until swapped";

    // The two entries trade places: Up becomes fire's first key, and Z goes where Up stood, ahead
    // of Keypad 8.
    SwapPress(keys.lists, kit::ActionFire, "Up", holder);
    EXPECT_EQ(keys.lists[kit::ActionFire], "Up, button 0");
    EXPECT_EQ(keys.lists[kit::ActionUp], "Z, Keypad 8");

    // This goes on from the swapped lists. The first swap moved keys only, so button 0 is still
    // fire's, and pause gives its button 6 in return.
    EXPECT_FALSE(BindPress(keys.lists, kit::ActionPause, "button 0", holder));
    EXPECT_EQ(holder, kit::ActionFire);
    SwapPress(keys.lists, kit::ActionPause, "button 0", holder);
    EXPECT_EQ(keys.lists[kit::ActionPause], "P, button 0");
    EXPECT_EQ(keys.lists[kit::ActionFire], "Up, button 6");
}

TEST(OptionsMenuTest, ASwapForAnActionWithoutThatKindTakesThePressAway) {
    Lists keys;
    kit::Action holder = kit::ActionUp;
    // The swap needs the holder that the refused bind reports, so the test stops here if the bind
    // is not refused.
    ASSERT_FALSE(BindPress(keys.lists, kit::ActionUp, "button 0", holder));
    SwapPress(keys.lists, kit::ActionUp, "button 0", holder);
    EXPECT_EQ(keys.lists[kit::ActionUp], "Up, Keypad 8, button 0");
    EXPECT_EQ(keys.lists[kit::ActionFire], "Z") << "no button of up's to give back";
}

TEST(OptionsMenuTest, OnlyTheSoundAndWindowKeysAreReserved) {
    for (const char *key : {"M", "F9", "F10", "F11", "F12"}) {
        EXPECT_TRUE(IsReservedKey(key)) << key;
    }
    // F2 is here to show that function keys are not reserved as a group.
    for (const char *key : {"X", "Return", "button 4", "F2", "Space"}) {
        EXPECT_FALSE(IsReservedKey(key)) << key;
    }
}

} // namespace
