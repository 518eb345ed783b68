// One running copy per user: the lock file, a copy already running, and a
// planted symbolic link.
#include "kit.h"
#include "runtime_dir.h"
#include "sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the lock file in the runtime directory by playing the rival copy inside the same process.
// That works because flock belongs to each separate open of a file, so a second open of the same
// path conflicts as another process would. Every test gets its own RuntimeDir, and TearDown
// releases the lock even when a test fails early.
class InstanceLockTest : public testing::Test {
  protected:
    void TearDown() override { sdlkit::ReleaseInstanceLock(); }

    std::string LockPath() const { return runtime.path + "/zeku.lock"; }

    RuntimeDir runtime;
};

// Another copy of the game, as far as the lock can tell.
class OtherCopy {
  public:
    explicit OtherCopy(const std::string &path) {
        // Creates the file if need be, so the rival can come first. The lock lasts until the
        // destructor closes the descriptor, hence no copying.
        file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        flock(file, LOCK_EX | LOCK_NB);
    }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;
    ~OtherCopy() { close(file); }

  private:
    int file;
};

} // namespace

TEST_F(InstanceLockTest, IsAPrivateFileInTheRuntimeDirectoryHeldUntilReleased) {
    ASSERT_TRUE(sdlkit::AcquireInstanceLock());
    struct stat info;
    ASSERT_EQ(stat(LockPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const int other = open(LockPath().c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    sdlkit::ReleaseInstanceLock();
    // The same descriptor now succeeds, so it was the held lock that refused it before.
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

TEST_F(InstanceLockTest, KitStartRefusesWhileAnotherCopyRunsAndStartsNothing) {
    OtherCopy other(LockPath());
    testing::internal::CaptureStderr();
    EXPECT_EQ(KitStart(), -1);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "zeku: another copy of the game is already running\n");
    // With 0 SDL returns the mask of all initialised subsystems, so none was started.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(InstanceLockTest, NeverFollowsAPlantedSymbolicLink) {
    const std::string target = runtime.path + "/victim";
    // The target does not exist, so following the link while creating the lock would make it
    // appear.
    ASSERT_EQ(symlink(target.c_str(), LockPath().c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sdlkit::AcquireInstanceLock());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lock file"), std::string::npos);
    EXPECT_FALSE(std::ifstream(target).good());
}

TEST_F(InstanceLockTest, ARuntimeDirectoryOthersMayWriteIsNotUsed) {
    ASSERT_EQ(chmod(runtime.path.c_str(), 0777), 0);
    sdlkit::AcquireInstanceLock();
    struct stat info;
    // lstat does not follow links, so even a dangling one left here would be noticed.
    EXPECT_NE(lstat(LockPath().c_str(), &info), 0);
}
