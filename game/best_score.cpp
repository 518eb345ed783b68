// Reading and writing the best-score pair.
//
// A save never touches the old pair until the new one is safely on disk: both
// files are written as "data.txt.new" and "data2.txt.new", flushed and synced,
// and only then renamed over "data.txt" and then "data2.txt". The first rename
// is the moment the save takes effect. A save that stops before it leaves the
// old pair whole, and its leftovers are removed at the next start. A save that
// stops between the two renames leaves a lone "data2.txt.new", complete and
// matching the "data.txt" already in place; the next start (or save) finishes
// that rename, so a half-replaced pair is never read.
#include "best_score.h"

#include "actors.h"
#include "kit.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int32_t failingSaveStep = NoSaveStep;
bool savingSwitchedOff = false;

namespace {

const char *const ScoreFile = "data.txt";
const char *const MultiplierFile = "data2.txt";
const char *const NewScoreFile = "data.txt.new";
const char *const NewMultiplierFile = "data2.txt.new";

// A field of six digits reads as 100000 + its value.
constexpr int32_t FieldBase = 100000;
constexpr int32_t FillerCount = 4;
constexpr int32_t LargestFiller = 10000;
// Six field digits and four fillers of at most five digits each.
constexpr int32_t RecordSize = 32;

bool StepFails(int32_t step) {
    return failingSaveStep == step;
}

bool Exists(const char *path) {
    return access(path, F_OK) == 0;
}

// Makes the directory's entries (the renames above all) durable in order.
void SyncDirectory() {
    const int directory = open(".", O_RDONLY);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

// The digits that make the field of value six digits long.
int32_t FieldPrefix(int32_t value) {
    if (value < 10) {
        return 10000;
    }
    if (value < 100) {
        return 1000;
    }
    if (value < 1000) {
        return 100;
    }
    if (value < 10000) {
        return 10;
    }
    return 1;
}

// The field of value followed by four fillers, written last-drawn first.
void FormatRecord(char (&record)[RecordSize], int32_t value) {
    int32_t fillers[FillerCount];
    for (int32_t &filler : fillers) {
        filler = RandomUpTo(LargestFiller);
    }
    snprintf(record, sizeof record, "%d%d%d%d%d%d", FieldPrefix(value), value, fillers[3],
             fillers[2], fillers[1], fillers[0]);
}

// A lone data2.txt.new belongs to a save that already replaced data.txt:
// finish it. Anything else left over belongs to a save that replaced nothing.
// data2.txt.new is always created after data.txt.new and removed before it,
// so it is only ever alone after the first rename.
void FinishInterruptedSave() {
    if (Exists(NewMultiplierFile) && !Exists(NewScoreFile)) {
        rename(NewMultiplierFile, MultiplierFile);
        SyncDirectory();
        return;
    }
    remove(NewMultiplierFile);
    remove(NewScoreFile);
}

FILE *OpenNewFile(const char *path, int32_t step) {
    return StepFails(step) ? nullptr : fopen(path, "w");
}

// True only when the whole text reached the disk.
bool WriteAndClose(FILE *file, const char *text, int32_t step) {
    const bool written =
        fputs(text, file) >= 0 && fflush(file) == 0 && fsync(fileno(file)) == 0 && !StepFails(step);
    return fclose(file) == 0 && written;
}

void ReplacePair(const char *scoreText, const char *multiplierText) {
    if (savingSwitchedOff) {
        return;
    }
    FinishInterruptedSave();

    FILE *newScore = OpenNewFile(NewScoreFile, OpenNewScoreFile);
    if (newScore == nullptr) {
        return;
    }
    FILE *newMultiplier = OpenNewFile(NewMultiplierFile, OpenNewMultiplierFile);
    if (newMultiplier == nullptr) {
        fclose(newScore);
        remove(NewScoreFile);
        return;
    }
    const bool scoreWritten = WriteAndClose(newScore, scoreText, WriteNewScoreFile);
    const bool multiplierWritten =
        WriteAndClose(newMultiplier, multiplierText, WriteNewMultiplierFile);
    if (!scoreWritten || !multiplierWritten || StepFails(ReplaceScoreFile) ||
        rename(NewScoreFile, ScoreFile) != 0) {
        remove(NewMultiplierFile);
        remove(NewScoreFile);
        return;
    }
    SyncDirectory();
    // Should this fail, the lone data2.txt.new is finished later.
    if (!StepFails(ReplaceMultiplierFile) && rename(NewMultiplierFile, MultiplierFile) == 0) {
        SyncDirectory();
    }
}

// The multiplier for a stored score: from the fixed range, narrowed so that
// K - m * stored cannot go below 0.
int32_t DrawMultiplier(int32_t stored) {
    int32_t highest = HighestMultiplier;
    if (stored > 0 && ScrambleConstant / stored < highest) {
        highest = ScrambleConstant / stored;
    }
    return LowestMultiplier + RandomUpTo(highest - LowestMultiplier);
}

} // namespace

void LoadBestScore() {
    FinishInterruptedSave();

    FILE *scoreFile = fopen(ScoreFile, "r");
    if (scoreFile == nullptr) {
        return;
    }
    FILE *multiplierFile = fopen(MultiplierFile, "r");
    if (multiplierFile == nullptr) {
        fclose(scoreFile);
        return;
    }
    int32_t scoreField = 0;
    int32_t multiplierField = 0;
    // At most six characters each: the fillers behind the fields stay unread.
    const bool read = fscanf(scoreFile, "%6d", &scoreField) == 1 &&
                      fscanf(multiplierFile, "%6d", &multiplierField) == 1;
    fclose(scoreFile);
    fclose(multiplierFile);

    if (read && scoreField >= FieldBase && multiplierField >= FieldBase) {
        const int32_t multiplier = multiplierField - FieldBase;
        const int32_t product = ScrambleConstant - (scoreField - FieldBase);
        if (multiplier != 0 && product >= 0 && product % multiplier == 0) {
            bestScore = product / multiplier;
            return;
        }
    }
    // Damaged or edited by hand: start again from 0.
    ReplacePair("0", "0");
    bestScore = 0;
}

void SaveBestScore() {
    if (bestScore < score) {
        bestScore = score;
    }
    // A best score the field cannot hold is stored as the largest it can; the
    // true value stays in bestScore for the rest of the run.
    const int32_t stored = bestScore < LargestStoredScore ? bestScore : LargestStoredScore;
    const int32_t multiplier = DrawMultiplier(stored);
    char scoreRecord[RecordSize];
    FormatRecord(scoreRecord, ScrambleConstant - multiplier * stored);
    char multiplierRecord[RecordSize];
    FormatRecord(multiplierRecord, multiplier);
    ReplacePair(scoreRecord, multiplierRecord);
}
