// One name on several devices, and a player's own page, in the store: link
// codes good once and for a while, wrong codes counted by address, devices
// taken away, the recovery code, the migration that makes today's key a
// name's first device, a player's runs by cursor, the fastest clears and
// the daily streak. On SQLite in memory, and on PostgreSQL when
// ZEKU_TEST_POSTGRES names a scratch server (board.store_postgres starts one).
#include "board_store.h"
#include "daily_streak.h"
#include "device_codes.h"
#include "schema.h"
#include "scratch_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// A link code is nine characters, two groups of four letters with a dash at index 4, as in
// "WDJB-MJHT". Reading a drawn code back through CodeLetters ties the drawing to the parser: what
// is shown to a player must be accepted when typed.
TEST(DeviceCodes, AreCopiedByHandInGroupsAndReadBackHoweverTyped) {
    const std::string link = NewLinkCode();
    const std::string recovery = NewRecoveryCode();
    EXPECT_EQ(link.size(), 9u) << link;
    EXPECT_EQ(link[4], '-') << link;
    EXPECT_EQ(recovery.size(), 29u) << recovery;
    // CodeLetters gives an empty string for a code it refuses, so the full length here also means
    // that the code was accepted.
    EXPECT_EQ(CodeLetters(recovery, RecoveryCodeLetters).size(), RecoveryCodeLetters);
    std::set<std::string> drawn;
    // The set drops repeats, so more than 45 distinct codes out of 50 lets up to four coincide
    // before the test fails.
    for (int k = 0; k < 50; ++k) {
        drawn.insert(NewLinkCode());
    }
    EXPECT_GT(drawn.size(), 45u) << "codes are drawn, not repeated";

    // Case, spaces and dashes do not matter wherever they stand, but an underscore is no
    // separator. A refusal is the empty string, which is also the answer to empty input.
    const struct {
        const char *typed, *letters;
    } cases[] = {
        {"WDJB-MJHT", "WDJBMJHT"}, {"wdjb mjht", "WDJBMJHT"},
        {"WDJBMJHT", "WDJBMJHT"},  {" w-d-j-b-m-j-h-t ", "WDJBMJHT"},
        {"WDJB-MJH", ""},   // one short
        {"WDJB-MJHTB", ""}, // one over
        {"WAJB-MJHT", ""},  // a vowel
        {"WDJB-MJH1", ""},  // a digit
        {"WDJB-MJHL", ""},  // L, read as 1
        {"WDJB_MJHT", ""},         {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CodeLetters(c.typed, LinkCodeLetters), c.letters) << "'" << c.typed << "'";
    }
}

// StreakOf gets the days played, oldest first, and today's date apart from them. The current
// streak is the run of days that ends today or yesterday; the best is the longest run anywhere in
// the list. With four days to 2026-12-31 and then 3 and 4 January, today being the 4th, they are 2
// and 4.
TEST(DailyStreak, CountsConsecutiveDaysAndAMissedDayEndsTheCurrentOne) {
    using Days = std::vector<std::string>;
    const struct {
        Days days;
        const char *today;
        int64_t current, best;
    } cases[] = {
        {{}, "2027-01-04", 0, 0},
        {{"2027-01-04"}, "2027-01-04", 1, 1},
        // Today not played yet: yesterday's streak goes on.
        {{"2027-01-02", "2027-01-03"}, "2027-01-04", 2, 2},
        // A day missed: no current streak, the best kept.
        {{"2027-01-01", "2027-01-02"}, "2027-01-04", 0, 2},
        {{"2026-12-29", "2026-12-30", "2026-12-31", "2027-01-02", "2027-01-03", "2027-01-04"},
         "2027-01-04",
         3,
         3},
        {{"2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31", "2027-01-03", "2027-01-04"},
         "2027-01-04",
         2,
         4},
        // Across the end of February and of a year.
        {{"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3},
        {{"2027-02-28", "2027-03-01"}, "2027-03-02", 2, 2},
    };
    for (const auto &c : cases) {
        const DailyStreak streak = StreakOf(c.days, c.today);
        EXPECT_EQ(streak.current, c.current) << c.today << " after " << c.days.size() << " days";
        EXPECT_EQ(streak.best, c.best) << c.today << " after " << c.days.size() << " days";
    }
}

// Each test gets a new fixture, and so an emptied database, a new store and run numbers from the
// start. Ids and counts in the tests may therefore be written as plain numbers.
class PlayerDevices : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override {
        // The parameter is the kind of database. A null one skips the test before the store is
        // made, and the test's body is then not run.
        database_ = ScratchDatabase(GetParam());
        if (database_ == nullptr) {
            GTEST_SKIP() << "no scratch PostgreSQL (ZEKU_TEST_POSTGRES)";
        }
        MigrateSchema(*database_);
        store_ = std::make_unique<BoardStore>(*database_);
    }

    // The key hash is "key of " and the name; tests look the first device up by that very string,
    // so a change here must be made there too. The label "first device" is compared as well.
    int64_t NewPlayer(const std::string &name, const std::string &recoveryHash = "") {
        EXPECT_EQ(store_->players.ClaimName(name, "key of " + name, "", 0, nullptr, nullptr,
                                            "first device", recoveryHash),
                  PlayerStore::NameClaim::Claimed);
        return store_->players.PlayerByName(name)->id;
    }

    // A run of the player sent and verified as `outcome` in `frames`.
    int64_t VerifiedRun(int64_t player, const std::string &outcome, int32_t frames,
                        int32_t score = 100) {
        // The counter makes bytes, digest and identity differ from run to run, so that no run is
        // taken for a copy of an earlier one.
        const std::string bytes = "run " + std::to_string(++runs_);
        const auto sent =
            store_->runs.SubmitRun(player, bytes, "digest " + bytes, "identity " + bytes, 1, 100);
        // The lease must bring back the run just sent, so no other run may be waiting. A test that
        // submits one by itself has to lease and finish it before it calls this helper again.
        const auto leased = store_->queue.LeaseRun("v", 30);
        EXPECT_TRUE(leased && leased->id == sent.id);
        EXPECT_TRUE(
            store_->queue.FinishRun(*leased, {true, score, outcome, frames, "", {}, {}, {}}));
        return sent.id;
    }

    // "(none)" stands for a key without a player, so a test can compare one string in both cases.
    std::string NameOfKey(const std::string &keyHash) {
        const auto player = store_->players.PlayerByKeyHash(keyHash);
        return player ? player->name : "(none)";
    }

    using Kind = PlayerStore::Linking::Kind;
    // Calls that give no address share one, so their wrong codes add up there. A test that uses
    // the default must stay under five misses, or it gets TooManyMisses in place of the answer it
    // checks.
    Kind Link(const std::string &code, const std::string &key,
              const std::string &address = "192.0.2.1") {
        return store_->players.UseLinkCode(code, key, "a device", address).kind;
    }

    // Members are destroyed in reverse order, so the store, declared second, goes before the
    // database it was built on.
    std::unique_ptr<Database> database_;
    std::unique_ptr<BoardStore> store_;
    int runs_ = 0;
};

TEST_P(PlayerDevices, ALinkCodeBringsTheNameToOneNewDeviceOnceAndWhileItLasts) {
    const int64_t ann = NewPlayer("Ann");
    NewPlayer("Bob");
    store_->players.AddLinkCode(ann, "code 1", 600);
    // The refusal is tried before the code is used: the next line then shows that a refused key
    // does not spend the code.
    EXPECT_EQ(Link("code 1", "key of Bob"), Kind::KeyTaken) << "a key holds one name";
    EXPECT_EQ(Link("code 1", "phone"), Kind::Linked) << "still good after the refusal";
    EXPECT_EQ(NameOfKey("phone"), "Ann");
    EXPECT_EQ(NameOfKey("key of Ann"), "Ann") << "the first device keeps the name";
    EXPECT_EQ(Link("code 1", "tablet"), Kind::NoSuchCode) << "good once";
    // A life of -1 second puts the code's end in the past at once, so the test need not wait for
    // it to run out.
    store_->players.AddLinkCode(ann, "code 2", -1);
    EXPECT_EQ(Link("code 2", "tablet"), Kind::NoSuchCode) << "ran out";
    EXPECT_EQ(NameOfKey("tablet"), "(none)");

    const auto devices = store_->players.Devices(ann);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].label, "first device");
    EXPECT_EQ(devices[1].label, "a device");
    // Two devices are linked by now, so counting from 2 adds exactly as many as fill the name.
    // Codes are numbered k + 1 because "code 1" and "code 2" have been used above.
    for (int k = 2; k < DevicesAName; ++k) {
        store_->players.AddLinkCode(ann, "code " + std::to_string(k + 1), 600);
        ASSERT_EQ(Link("code " + std::to_string(k + 1), "device " + std::to_string(k)),
                  Kind::Linked);
    }
    // This code is fresh and the key is new, which leaves the number of devices as the one ground
    // for refusal.
    store_->players.AddLinkCode(ann, "one too many", 600);
    EXPECT_EQ(Link("one too many", "device 11"), Kind::TooManyDevices);
}

TEST_P(PlayerDevices, APlayerHoldsAFewCodesAtOnceAndSweptCodesAndMissesAreGone) {
    const int64_t ann = NewPlayer("Ann");
    // The lives grow from 601 to 607 seconds, so the codes end in the order they were added. Five
    // may stand at once: the sixth ends code 1, the seventh code 2, and codes 3 to 7 remain.
    for (int k = 1; k <= 7; ++k) {
        store_->players.AddLinkCode(ann, "code " + std::to_string(k), 600 + k);
    }
    EXPECT_EQ(Link("code 2", "phone"), Kind::NoSuchCode) << "ended by the sixth and seventh";
    EXPECT_EQ(Link("code 3", "phone"), Kind::Linked);
    store_->players.AddLinkCode(ann, "ran out", -1);
    // One miss is dated 0, long past, and one now. The refused "code 2" above left a recent miss
    // too, and neither recent one may be swept, hence the count of 2.
    database_->Run("INSERT INTO code_misses (address, missed_at) VALUES ('old', 0), ('new', "
                   "{NOW})",
                   {});
    EXPECT_EQ(store_->sweeping.SweepCodes(), 2) << "the code run out and the old miss";
    EXPECT_EQ(Link("code 7", "tablet"), Kind::Linked) << "good codes stay";
}

TEST_P(PlayerDevices, FiveWrongCodesFromOneAddressMakeItWaitAndOthersGoOn) {
    const int64_t ann = NewPlayer("Ann");
    store_->players.AddLinkCode(ann, "right", 600);
    // Five misses are let through, each answered as an unknown code; the wall shows from the sixth
    // try on, whatever that try carries.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Link("wrong " + std::to_string(k), "phone", "198.51.100.7"), Kind::NoSuchCode);
    }
    const auto walled = store_->players.UseLinkCode("right", "phone", "phone", "198.51.100.7");
    EXPECT_EQ(walled.kind, Kind::TooManyMisses) << "even the right code waits";
    EXPECT_GT(walled.retryAfter, 0);
    EXPECT_LE(walled.retryAfter, 600);
    // Ann has no recovery code, so "any" would be answered NoSuchCode if misses were not looked at
    // before the code.
    EXPECT_EQ(store_->players.Recover("Ann", "any", "new", "laptop", "laptop", "198.51.100.7").kind,
              Kind::TooManyMisses)
        << "recovery codes are counted with link codes";
    // The link code still works here, so the try refused at the wall did not use it up.
    EXPECT_EQ(Link("right", "phone", "203.0.113.9"), Kind::Linked) << "another address";
}

TEST_P(PlayerDevices, ADeviceTakenAwayAnswersNoMoreAndTheLastGoesOnlyWithTheName) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    store_->players.AddLinkCode(ann, "code", 600);
    ASSERT_EQ(Link("code", "phone"), Kind::Linked);
    // The ids are read while both keys still answer; after the removal the phone's could not be
    // looked up.
    const int64_t phone = store_->players.PlayerByKeyHash("phone")->deviceId;
    const int64_t first = store_->players.PlayerByKeyHash("key of Ann")->deviceId;
    EXPECT_EQ(store_->players.RemoveDevice(bob, phone), PlayerStore::DeviceRemoval::NotFound)
        << "only the name's own devices";
    EXPECT_EQ(store_->players.RemoveDevice(ann, phone), PlayerStore::DeviceRemoval::Removed);
    EXPECT_EQ(NameOfKey("phone"), "(none)");
    store_->players.AddLinkCode(ann, "code 2", 600);
    ASSERT_EQ(Link("code 2", "tablet"), Kind::Linked);
    // The phone was the newest device when it was removed. SQLite can hand the highest freed id
    // out again for a plain integer primary key, and a stale removal request would then hit the
    // tablet.
    EXPECT_GT(store_->players.PlayerByKeyHash("tablet")->deviceId, phone)
        << "an old link to the phone that was taken away never takes another device";
    EXPECT_EQ(
        store_->players.RemoveDevice(ann, store_->players.PlayerByKeyHash("tablet")->deviceId),
        PlayerStore::DeviceRemoval::Removed);
    // With the tablet gone the first device is alone, and removing it would leave the name without
    // a key.
    EXPECT_EQ(store_->players.RemoveDevice(ann, first), PlayerStore::DeviceRemoval::LastOne);
    EXPECT_EQ(NameOfKey("key of Ann"), "Ann");

    // Removing the player frees the key along with the name; otherwise the same key could not
    // claim it again below.
    store_->players.RemovePlayer(ann);
    EXPECT_EQ(NameOfKey("key of Ann"), "(none)");
    EXPECT_EQ(store_->players.ClaimName("Ann", "key of Ann"), PlayerStore::NameClaim::Claimed)
        << "the name, taken off, is free again";
}

TEST_P(PlayerDevices, RecoveryAddsADeviceAndEndsTheCodeItUsed) {
    const int64_t ann = NewPlayer("Ann", "code 1");
    EXPECT_EQ(store_->players.RecoveryMadeAt(ann).has_value(), true);
    // Recover takes the name, the code, the code to replace it, then the new device's key and
    // label and the address. The three wrong codes of this test all come from "a", which keeps it
    // below the wall of five.
    EXPECT_EQ(store_->players.Recover("Bob", "code 1", "x", "laptop", "laptop", "a").kind,
              Kind::NoSuchCode)
        << "another name's code";
    const auto recovered =
        store_->players.Recover("ANN", "code 1", "code 2", "laptop", "laptop", "a");
    EXPECT_EQ(recovered.kind, Kind::Linked) << "the name in any case";
    EXPECT_EQ(recovered.player.name, "Ann");
    EXPECT_EQ(NameOfKey("laptop"), "Ann");
    EXPECT_EQ(store_->players.Recover("Ann", "code 1", "x", "tablet", "tablet", "a").kind,
              Kind::NoSuchCode)
        << "used up";
    store_->players.SetRecoveryCode(ann, "code 3");
    EXPECT_EQ(store_->players.Recover("Ann", "code 2", "x", "tablet", "tablet", "a").kind,
              Kind::NoSuchCode)
        << "a new code asked for ends the old";

    // With every device in use the least lately used makes room.
    for (int k = 2; k < DevicesAName; ++k) {
        // Ann's first device and the laptop make two, so this loop brings the name to its limit,
        // as in the link code test.
        store_->players.AddLinkCode(ann, "link " + std::to_string(k), 600);
        ASSERT_EQ(Link("link " + std::to_string(k), "device " + std::to_string(k)), Kind::Linked);
    }
    // The devices were made moments apart and their times may be equal. Moving all but the
    // laptop's on by 100 makes the laptop the least lately used beyond doubt.
    database_->Run("UPDATE devices SET used_at = used_at + 100 WHERE key_hash <> 'laptop'", {});
    // A link code would be refused at this point with TooManyDevices; recovery succeeds, and the
    // count below stays at the limit.
    EXPECT_EQ(store_->players.Recover("Ann", "code 3", "code 4", "tablet", "tablet", "a").kind,
              Kind::Linked);
    EXPECT_EQ(store_->players.Devices(ann).size(), static_cast<size_t>(DevicesAName));
    EXPECT_EQ(NameOfKey("laptop"), "(none)");
    EXPECT_EQ(NameOfKey("tablet"), "Ann");
}

TEST_P(PlayerDevices, TheMigrationMakesEachNamesKeyItsFirstDeviceAndFindsItsFastestClear) {
    // SetUp has already brought the schema to its newest step. The test takes it back to step 8 by
    // dropping what the later steps made and their version rows, stores data as it was then, and
    // migrates a second time.
    database_->Run("DROP TABLE devices", {});
    database_->Run("DROP TABLE best_clears", {});
    database_->Run("DELETE FROM schema_version WHERE version >= 9", {});
    const int64_t old = std::stoll(*database_->Run(
        "INSERT INTO players (name, folded_name, key_hash, created_at) VALUES ('Old', 'old', "
        "'old key', 1000) RETURNING id",
        {})[0][0]);
    // The runs table is new, so these get ids 1 to 4. The clears take 4000, 3000 and 3000 frames,
    // ids 1, 2 and 4; the death at 100 must not count, and of the tie id 2 wins.
    for (const auto &[frames, outcome] : std::vector<std::pair<int, const char *>>{
             {4000, "clear"}, {3000, "clear"}, {100, "dead"}, {3000, "clear"}}) {
        // The rows go straight into the table while best_clears does not exist, so the fastest
        // clear found later can come from the migration alone.
        database_->Run("INSERT INTO runs (player_id, digest, replay, seed, status, score, outcome, "
                       "frames, submitted_at) VALUES (?, ?, 'r', 1, 'verified', 5, ?, ?, 0)",
                       {SqlParam::Integer(old), SqlParam::Text("d" + std::to_string(runs_++)),
                        SqlParam::Text(outcome), SqlParam::Integer(frames)});
    }
    // Tables a later step made are dropped with the step's own, so that it
    // runs again.
    for (const char *table : {"link_codes", "code_misses", "daily_keys"}) {
        database_->Run(std::string("DROP TABLE ") + table, {});
    }
    database_->Run("DROP INDEX runs_of_player_by_id", {});
    // PostgreSQL drops several columns in one ALTER TABLE, while SQLite takes one for each
    // statement.
    if (std::string(GetParam()) == "postgres") {
        database_->Run("ALTER TABLE players DROP COLUMN recovery_hash, DROP COLUMN "
                       "recovery_made_at",
                       {});
    } else {
        database_->Run("ALTER TABLE players DROP COLUMN recovery_hash", {});
        database_->Run("ALTER TABLE players DROP COLUMN recovery_made_at", {});
    }
    MigrateSchema(*database_);

    const auto player = store_->players.PlayerByKeyHash("old key");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, "Old");
    const auto devices = store_->players.Devices(old);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].label, "first device");
    // The device takes its date from the player's created_at, not from the time of the migration.
    EXPECT_EQ(devices[0].addedAt, 1000);
    EXPECT_FALSE(store_->players.RecoveryMadeAt(old)) << "an old name has no recovery code yet";
    const auto fastest = store_->tables.FastestClears(10, 0, std::nullopt);
    ASSERT_EQ(fastest.size(), 1u);
    EXPECT_EQ(fastest[0].frames, 3000);
    EXPECT_EQ(fastest[0].id, 2) << "the earlier of two as fast";
}

TEST_P(PlayerDevices, TheFastestClearsGoFewestFramesFirstTheEarlierOnATie) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    const int64_t cy = NewPlayer("Cy");
    const int64_t dee = NewPlayer("Dee");
    VerifiedRun(ann, "clear", 3000);
    const int64_t annsBest = VerifiedRun(ann, "clear", 2500);
    VerifiedRun(bob, "dead", 900);
    const int64_t bobs = VerifiedRun(bob, "clear", 2500);
    // This run equals Ann's best but came later, so it must not replace it. If it did, Ann would
    // have the higher id in the tie at 2500 and fall behind Bob.
    VerifiedRun(ann, "clear", 2500);
    const int64_t cys = VerifiedRun(cy, "clear", 2800);
    VerifiedRun(dee, "dead", 100);
    // A refused clear is on no table.
    store_->runs.SubmitRun(dee, "forged", "digest forged", "identity forged", 1, 100);
    ASSERT_TRUE(
        store_->queue.FinishRun(*store_->queue.LeaseRun("v", 30),
                                {false, 1, "clear", 10, "the play state differs", {}, {}, {}}));

    const std::vector<int64_t> order = {annsBest, bobs, cys};
    std::vector<int64_t> whole, walked;
    for (const StoredRun &run : store_->tables.FastestClears(10, 0, std::nullopt)) {
        whole.push_back(run.id);
    }
    EXPECT_EQ(whole, order);
    // A limit of 1 and an offset of 2 give the third place.
    EXPECT_EQ(store_->tables.FastestClears(1, 2, std::nullopt)[0].id, cys);
    std::vector<StoredRun> page = store_->tables.FastestClears(1, 0, std::nullopt);
    // The cursor is the pair of frames and id of the last row seen. After (2500, Ann's run) comes
    // (2500, Bob's run), whose id is higher; frames alone could not tell the two apart and would
    // skip Bob or repeat Ann.
    while (!page.empty()) {
        walked.push_back(page[0].id);
        page = store_->tables.FastestClears(1, 0, std::make_pair(*page[0].frames, page[0].id));
    }
    EXPECT_EQ(walked, order) << "by cursor across the tie";

    const auto annsPage = store_->tables.PlayerPageOf("ann", "2000-01-01");
    ASSERT_TRUE(annsPage);
    EXPECT_EQ(annsPage->player.name, "Ann");
    EXPECT_EQ(annsPage->fastestClear->id, annsBest);
    EXPECT_EQ(annsPage->runs, 3);
    EXPECT_EQ(annsPage->days, 1);
    // Dee has a page, but a death and a refused clear give her no fastest clear.
    EXPECT_FALSE(store_->tables.PlayerPageOf("Dee", "2000-01-01")->fastestClear);
}

TEST_P(PlayerDevices, ADaysFastestClearsAreRankedOnAfterACursor) {
    // The run is sent as an ordinary one and the day written on its row afterwards.
    const auto daily = [&](int64_t player, const char *outcome, int32_t frames, const char *day) {
        const int64_t id = VerifiedRun(player, outcome, frames);
        database_->Run("UPDATE runs SET daily = ? WHERE id = ?",
                       {SqlParam::Text(day), SqlParam::Integer(id)});
        return id;
    };
    const int64_t ann = daily(NewPlayer("Ann"), "clear", 2500, "2027-01-03");
    const int64_t bob = daily(NewPlayer("Bob"), "clear", 2500, "2027-01-03");
    const int64_t cy = daily(NewPlayer("Cy"), "clear", 2000, "2027-01-03");
    // Dee's death at 100 frames and Eve's clear of the day before at 1000 would both come ahead of
    // Cy's 2000 if outcome or day were ignored.
    daily(NewPlayer("Dee"), "dead", 100, "2027-01-03");
    daily(NewPlayer("Eve"), "clear", 1000, "2027-01-02");
    int64_t rank = 0;
    std::vector<int64_t> ids;
    for (const StoredRun &run :
         store_->tables.DailyFastestClears("2027-01-03", 10, std::nullopt, rank)) {
        ids.push_back(run.id);
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{cy, ann, bob}));
    EXPECT_EQ(rank, 1);
    // The rank handed back is that of the page's first row. Cy and Ann stand up to the cursor, so
    // Bob is third, though he ties with Ann on frames.
    const auto after =
        store_->tables.DailyFastestClears("2027-01-03", 10, std::make_pair(2500, ann), rank);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, bob);
    EXPECT_EQ(rank, 3);
}

TEST_P(PlayerDevices, APlayersRunsComeNewestFirstByCursorAndTheirsAlone) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    std::vector<int64_t> anns;
    for (int k = 0; k < 5; ++k) {
        // Inserting at the front keeps the expected list newest first. Bob's runs fall between
        // Ann's, so a page that did not filter by player would show them.
        anns.insert(anns.begin(), VerifiedRun(ann, "dead", 100 + k));
        VerifiedRun(bob, "dead", 100);
    }
    std::vector<int64_t> walked;
    std::optional<int64_t> before;
    for (;;) {
        const auto page = store_->tables.PlayerRuns(ann, 2, before);
        for (const StoredRun &run : page) {
            EXPECT_EQ(run.name, "Ann");
            walked.push_back(run.id);
        }
        // Five runs in pages of two come as 2, 2 and 1, and the short page ends the walk. Leaving
        // here also keeps back() off an empty page, which an even number of runs would end on.
        if (page.size() < 2) {
            break;
        }
        before = page.back().id;
    }
    EXPECT_EQ(walked, anns);
}

INSTANTIATE_TEST_SUITE_P(Databases, PlayerDevices, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             // The parameter becomes the end of the test's name in place of an
                             // index, so it may hold just letters, digits and underscores.
                             return std::string(param.param);
                         });

} // namespace
