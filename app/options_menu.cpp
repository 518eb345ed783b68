/*
 * Works out what each press or typed text does to the options' values, touching neither window nor
 * settings. The functions keep no state: they take a volume, a draft or the key lists and give
 * back the new one, and only BindPress and SwapPress write into lists handed to them. A key list
 * is text such as "Z, button 0", split by Items, changed as a vector and written back by Joined.
 * BindPress comes first; SwapPress follows when it has named a holder.
 */
#include "options_menu.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t VolumeStep = 10;
constexpr int32_t LoudestVolume = 100;
constexpr size_t LongestName = 24;

// The characters a name may hold, in the order a joypad steps through them.
constexpr std::string_view NameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.";

bool IsButton(const std::string &press) {
    return press.rfind("button ", 0) == 0;
}

std::vector<std::string> Items(const std::string &list) {
    std::vector<std::string> items;
    size_t from = 0;
    while (from < list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        std::string item = list.substr(from, comma - from);
        // An item of spaces alone is emptied here, and the next erase then starts at 0 (npos + 1
        // wraps round), so it is dropped: "Z, , button 0" gives two items.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            items.push_back(item);
        }
        from = comma + 1;
    }
    return items;
}

std::string Joined(const std::vector<std::string> &items) {
    std::string list;
    for (const std::string &item : items) {
        list += (list.empty() ? "" : ", ") + item;
    }
    return list;
}

// Whole items are compared, so "button 1" is not found in "button 10".
bool Holds(const std::string &list, const std::string &press) {
    const std::vector<std::string> items = Items(list);
    return std::find(items.begin(), items.end(), press) != items.end();
}

// The list with its first item of the press's kind replaced by the press
// (or the press added); `replaced` is what it replaced, empty if nothing.
std::string WithFirstOfKindReplaced(const std::string &list, const std::string &press,
                                    std::string &replaced) {
    std::vector<std::string> items = Items(list);
    replaced.clear();
    for (std::string &item : items) {
        if (IsButton(item) == IsButton(press)) {
            replaced = item;
            item = press;
            return Joined(items);
        }
    }
    items.push_back(press);
    return Joined(items);
}

} // namespace

bool IsItemOffered(OptionItem item) {
#if defined(__EMSCRIPTEN__)
    // The board's own page links a browser to a name, and shows its codes.
    return item != OptionItem::Scale && item != OptionItem::FullScreen &&
           item != OptionItem::BoardLink && item != OptionItem::BoardRecovery &&
           item != OptionItem::BoardUseCode;
#else
    (void)item;
    return true;
#endif
}

OptionItem NextItem(OptionItem from, int32_t step) {
    int32_t index = static_cast<int32_t>(from);
#if defined(__EMSCRIPTEN__)
    // Steps at least once, then on in the same direction until the cursor may rest there.
    do {
        index = (index + step % OptionItemCount + OptionItemCount) % OptionItemCount;
    } while (static_cast<OptionItem>(index) == OptionItem::BoardAddress ||
             !IsItemOffered(static_cast<OptionItem>(index)));
#else
    // C++'s % keeps the sign, so the count is added before the last one: -1 from item 0 gives (0 -
    // 1 + 19) % 19 = 18, Back.
    index = (index + step % OptionItemCount + OptionItemCount) % OptionItemCount;
#endif
    return static_cast<OptionItem>(index);
}

bool KeyItemAction(OptionItem item, kit::Action &action) {
    // The action is the distance from KeyUp, so the key items must stay together and in
    // kit::Action's order: KeyLeft gives 7 - 5 = 2.
    const auto index = static_cast<int32_t>(item) - static_cast<int32_t>(OptionItem::KeyUp);
    if (index < 0 || index >= kit::ActionCount) {
        return false;
    }
    action = static_cast<kit::Action>(index);
    return true;
}

OptionItem KeyItemOf(kit::Action action) {
    return static_cast<OptionItem>(static_cast<int32_t>(OptionItem::KeyUp) + action);
}

int32_t SteppedVolume(int32_t volume, int32_t step) {
    // Only the step's sign counts. Up from 45 or 40 gives 50; down from 45 is 54 / 10 * 10 - 10 =
    // 40, and from 40 it is 30.
    const int32_t onStep = step > 0
                               ? (volume / VolumeStep + 1) * VolumeStep
                               : (volume + VolumeStep - 1) / VolumeStep * VolumeStep - VolumeStep;
    return std::clamp(onStep, 0, LoudestVolume);
}

std::string NameWithTyped(const std::string &name, const std::string &typed) {
    std::string result = name;
    for (const char c : typed) {
        if (result.size() < LongestName && NameCharacters.find(c) != std::string_view::npos) {
            result += c;
        }
    }
    return result;
}

std::string AddressWithTyped(const std::string &address, const std::string &typed) {
    constexpr size_t LongestAddress = 200;
    std::string result = address;
    for (const char c : typed) {
        // Bytes above ASCII fail one of the two tests whether char is signed or not.
        if (result.size() < LongestAddress && c > ' ' && c < 0x7f) {
            result += c;
        }
    }
    return result;
}

namespace {

// A link code's letters, as the board makes them.
constexpr std::string_view CodeLetters = "BCDFGHJKMNPRTVWX";
constexpr size_t LinkCodeLength = 8;

} // namespace

std::string CodeWithTyped(const std::string &code, const std::string &typed) {
    std::string result = code;
    for (char c : typed) {
        // Raised first, as CodeLetters has capitals only: "wdjb-mjht" becomes "WDJBMJHT".
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (result.size() < LinkCodeLength && CodeLetters.find(c) != std::string_view::npos) {
            result += c;
        }
    }
    return result;
}

std::string CodeWithLetterStepped(const std::string &code, int32_t step) {
    if (code.empty()) {
        return std::string(1, CodeLetters[0]);
    }
    const auto count = static_cast<int32_t>(CodeLetters.size());
    // Relies on the last letter being one of CodeLetters, which CodeWithTyped sees to.
    const auto at = static_cast<int32_t>(CodeLetters.find(code.back()));
    return code.substr(0, code.size() - 1) + CodeLetters[((at + step) % count + count) % count];
}

std::string ShownCode(const std::string &letters) {
    return letters.size() > 4 ? letters.substr(0, 4) + "-" + letters.substr(4) : letters;
}

std::string NameWithLetterStepped(const std::string &name, int32_t step) {
    if (name.empty()) {
        return std::string(1, NameCharacters[0]);
    }
    const size_t at = NameCharacters.find(name.back());
    const auto count = static_cast<int32_t>(NameCharacters.size());
    // A last character that no name may hold becomes "A"; otherwise the step wraps, so "A" down
    // gives ".".
    const int32_t next = at == std::string_view::npos
                             ? 0
                             : (static_cast<int32_t>(at) + step % count + count) % count;
    return name.substr(0, name.size() - 1) + NameCharacters[static_cast<size_t>(next)];
}

bool BindPress(KeyLists &lists, kit::Action action, const std::string &press, kit::Action &holder) {
    if (Holds(lists[action], press)) {
        return true;
    }
    // The other lists are searched before anything is written, which is what leaves them unchanged
    // on false.
    for (int32_t other = 0; other < kit::ActionCount; ++other) {
        if (other != action && Holds(lists[other], press)) {
            holder = static_cast<kit::Action>(other);
            return false;
        }
    }
    std::string replaced;
    // "Z, button 0" given "X" becomes "X, button 0"; given "button 2" it becomes "Z, button 2".
    lists[action] = WithFirstOfKindReplaced(lists[action], press, replaced);
    return true;
}

void SwapPress(KeyLists &lists, kit::Action action, const std::string &press, kit::Action holder) {
    std::string replaced;
    lists[action] = WithFirstOfKindReplaced(lists[action], press, replaced);
    std::vector<std::string> items = Items(lists[holder]);
    const bool holderHasIt = Holds(lists[holder], replaced);
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (*item == press) {
            // With nothing to hand over, or when the holder has that key already, the press is
            // just taken out, so no key is listed twice.
            if (replaced.empty() || holderHasIt) {
                items.erase(item);
            } else {
                *item = replaced;
            }
            // The iterator is no longer valid after the erase, so the loop must stop here.
            break;
        }
    }
    lists[holder] = Joined(items);
}

bool IsReservedKey(const std::string &press) {
    for (const char *reserved : {"M", "F9", "F10", "F11", "F12"}) {
        if (press == reserved) {
            return true;
        }
    }
    return false;
}
