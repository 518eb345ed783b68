/*
 * Prints the game's state as lines of words and numbers separated by single spaces. PrintFrame
 * reads the global game state and passes it to a TraceWriter, which gathers text in a buffer and
 * hands it to its stream in large blocks. Words and numbers add to the current line until EndLine
 * closes it, so each chain of calls needs its EndLine before the next record begins. Image handles
 * and colours are translated back to table rows and names, which keeps run-dependent handles out
 * of the trace.
 */
#include "trace.h"

#include "actors.h"
#include "headless/headless.h"
#include "media.h"

#include <charconv>
#include <iconv.h>

namespace {

// 65536 bytes. The size is tested only at line ends, so the buffer can grow a little past it, but
// a flush from there never splits a line.
constexpr size_t FlushThreshold = 1 << 16;

struct NamedPool {
    const char *name;
    const ActorPool *pool;
};

// The order here is the order of the pools in every frame's output; changing it changes the trace.
const NamedPool TracedPools[] = {
    {"PlayerShots", &PlayerShots}, {"Fallers", &Fallers},           {"Weavers", &Weavers},
    {"Dashers", &Dashers},         {"Drifters", &Drifters},         {"FallerShots", &FallerShots},
    {"WeaverShots", &WeaverShots}, {"DrifterShots", &DrifterShots}, {"BossShots", &BossShots},
};

// Matched to ColorTable by index, so both must keep the same order.
const char *const ColourNames[ColorCount] = {"Red", "Green", "Black", "White", "DarkGreen"};

// The 1-based ImageTable row of a handle; -1 for a failed load or a stranger.
int32_t ImageRow(int32_t handle) {
    // Must come before the search: a failed load may have left a negative handle in the table,
    // which would otherwise match a row.
    if (handle < 0) {
        return -1;
    }
    for (int32_t row = 0; row < ImageCount; ++row) {
        if (ImageTable[row] == handle) {
            return row + 1;
        }
    }
    return -1;
}

void PutColour(TraceWriter &trace, int32_t colour) {
    for (int32_t name = 0; name < ColorCount; ++name) {
        if (ColorTable[name] == colour) {
            trace.Word(ColourNames[name]);
            return;
        }
    }
    trace.Number(colour);
}

// The game's texts are Shift-JIS; the trace is UTF-8. Bytes that do not
// convert are passed through as they are.
std::string ToUtf8(const std::string &sjis) {
    // Opened on the first call and kept for the life of the program.
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return sjis;
    }
    std::string in = sjis;
    // Three bytes of output for each input byte is enough: a one-byte half-width katakana becomes
    // three bytes in UTF-8, and a two-byte character needs no more than that. Two such katakana
    // get 2 * 3 + 4 = 10 bytes, of which 6 are used.
    std::string out(sjis.size() * 3 + 4, '\0');
    char *inPtr = in.data();
    size_t inLeft = in.size();
    char *outPtr = out.data();
    size_t outLeft = out.size();
    // Puts the shared converter back in its initial state, since an earlier text may have failed
    // midway.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // One bad byte makes the whole text pass through unconverted, not just that byte.
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        return sjis;
    }
    out.resize(out.size() - outLeft);
    return out;
}

void PrintActor(TraceWriter &trace, const Actor &actor) {
    trace.Number(actor.x).Number(actor.y).Number(actor.alive);
}

void PrintDrawCall(TraceWriter &trace, const kit::DrawCall &call) {
    switch (call.kind) {
    case kit::DrawCall::Image:
        trace.Word("draw image").Number(call.x).Number(call.y).Number(ImageRow(call.image));
        break;
    case kit::DrawCall::Rect:
        trace.Word("draw rect").Number(call.x).Number(call.y).Number(call.x2).Number(call.y2);
        PutColour(trace, call.colour);
        trace.Number(call.fill);
        break;
    case kit::DrawCall::Text:
        trace.Word("draw text").Number(call.x).Number(call.y);
        PutColour(trace, call.colour);
        trace.Number(call.textSize).Word(ToUtf8(call.text));
        break;
    default:
        // Leaves before EndLine, so that a call of another kind adds no empty line.
        return;
    }
    trace.EndLine();
}

void PrintSoundCall(TraceWriter &trace, const HeadlessSoundCall &call) {
    switch (call.kind) {
    case HeadlessSoundCall::Effect:
        trace.Word("sound").Word(call.name);
        break;
    case HeadlessSoundCall::Music:
        trace.Word("music").Word(call.name);
        break;
    case HeadlessSoundCall::MusicStop:
        trace.Word("music stop");
        break;
    }
    trace.EndLine();
}

} // namespace

TraceWriter &TraceWriter::Word(std::string_view word) {
    Separate();
    buffer_.append(word);
    return *this;
}

TraceWriter &TraceWriter::Number(int64_t value) {
    Separate();
    // The longest 64-bit value, the lowest negative one, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
    return *this;
}

void TraceWriter::EndLine() {
    buffer_.push_back('\n');
    lineStarted_ = false;
    if (buffer_.size() >= FlushThreshold) {
        Flush();
    }
}

void TraceWriter::Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    std::fflush(out_);
    buffer_.clear();
}

// The space goes before a field and not after it, so lines have no trailing blank: "frame" then 7
// gives "frame 7".
void TraceWriter::Separate() {
    if (lineStarted_) {
        buffer_.push_back(' ');
    }
    lineStarted_ = true;
}

// The player and boss lines appear in every frame, alive or not, while pool actors are listed only
// when alive.
void PrintFrame(TraceWriter &trace, bool draws, bool sounds) {
    trace.Word("frame").Number(frameCount).Word("scene").Number(SceneNumber);
    trace.Word("score").Number(score).Word("cooldown").Number(fireCooldown);
    trace.EndLine();
    trace.Word("player");
    PrintActor(trace, Player);
    trace.Number(ImageRow(Player.image));
    trace.EndLine();
    trace.Word("boss");
    PrintActor(trace, Boss);
    trace.Number(Boss.phase);
    trace.EndLine();
    for (const NamedPool &named : TracedPools) {
        for (int32_t slot = 0; slot < PoolSize; ++slot) {
            const Actor &actor = (*named.pool)[slot];
            if (actor.alive <= 0) {
                continue;
            }
            // The slot is printed because dead slots are skipped, so a line's position does not
            // tell which actor it is.
            trace.Word(named.name).Number(slot);
            PrintActor(trace, actor);
            trace.Number(actor.phase).Number(actor.speed);
            trace.EndLine();
        }
    }
    if (draws) {
        for (const kit::DrawCall &call : HeadlessDrawCalls()) {
            PrintDrawCall(trace, call);
        }
    }
    // Sounds follow all the draw calls, so the trace does not show how the two were interleaved.
    if (sounds) {
        for (const HeadlessSoundCall &call : HeadlessSoundCalls()) {
            PrintSoundCall(trace, call);
        }
    }
}
