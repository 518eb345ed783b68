// LoadImage as the game uses it: the content decides the format, paths may be
// written with backslashes, and what is not a picture gives -1 and one line.
#include "bmp_bytes.h"
#include "core/kit_core.h"
#include "core/picture.h"
#include "jpeg_bytes.h"
#include "kit.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// 2 x 1: a red pixel and a white one.
std::string SmallBmp() {
    return bmp::BuildBmp({2, 1, 24, bmp::Rgb, {}, {}, false},
                         std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8));
}

std::string SmallJpeg() {
    return EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 200));
}

class LoadImageTest : public testing::Test {
  protected:
    void SetUp() override { kit::ReleaseImages(); }
    void TearDown() override { kit::ReleaseImages(); }
};

} // namespace

TEST_F(LoadImageTest, ContentDecidesTheFormatNotTheName) {
    const int32_t bmpAsJpeg = LoadImage(WriteScratchFile("bmp.jpg", SmallBmp()).c_str());
    const int32_t jpegAsBmp = LoadImage(WriteScratchFile("jpeg.bmp", SmallJpeg()).c_str());
    const int32_t unnamed = LoadImage(WriteScratchFile("picture", SmallBmp()).c_str());
    ASSERT_NE(kit::FindPicture(bmpAsJpeg), nullptr);
    ASSERT_NE(kit::FindPicture(jpegAsBmp), nullptr);
    ASSERT_NE(kit::FindPicture(unnamed), nullptr);
    EXPECT_EQ(kit::FindPicture(bmpAsJpeg)->pixels, (std::vector<uint32_t>{0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(kit::FindPicture(jpegAsBmp)->width, 8);
    EXPECT_NE(bmpAsJpeg, jpegAsBmp);
    EXPECT_NE(jpegAsBmp, unnamed);
}

TEST_F(LoadImageTest, BackslashesSeparateDirectories) {
    const std::string directory = ScratchFolder() + "media";
    mkdir(directory.c_str(), 0755);
    WriteScratchFile("media/ship.bmp", SmallBmp());
    const std::string path = directory + "\\ship.bmp";
    EXPECT_NE(kit::FindPicture(LoadImage(path.c_str())), nullptr);
}

TEST_F(LoadImageTest, WhatIsNotAPictureFailsWithOneReportLine) {
    const struct {
        const char *name;
        std::string path;
    } cases[] = {
        {"missing file", ScratchFolder() + "no such picture.bmp"},
        {"a directory", ScratchFolder()},
        {"empty file", WriteScratchFile("empty.bmp", "")},
        {"text", WriteScratchFile("text.jpg", "BLACK\n")},
        {"PNG", WriteScratchFile("png.bmp", "\x89PNG\r\n\x1A\n")},
        {"one byte of a BMP", WriteScratchFile("b.bmp", "B")},
        {"two bytes of a JPEG", WriteScratchFile("ffd8.jpg", "\xFF\xD8")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLoadFailsWithOneReportLine(c.path);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImage(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zeku: cannot load picture: no path\n");
}

// An installed game finds media/... in the first of its folders that holds
// the file: the working directory, then the installed data.
TEST_F(LoadImageTest, RelativePathsAreLookedUpInTheFoldersInOrder) {
    const std::string first = ScratchFolder() + "first";
    const std::string second = ScratchFolder() + "second";
    for (const std::string &folder : {first, second}) {
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/media").c_str(), 0755);
    }
    WriteScratchFile("first/media/both.bmp", SmallBmp());
    WriteScratchFile("second/media/both.bmp", SmallJpeg());
    WriteScratchFile("second/media/second_only.bmp", SmallJpeg());
    const std::string absolute = WriteScratchFile("absolute.bmp", SmallBmp());
    kit::SetPictureFolders({ScratchFolder() + "missing", first, second});

    const int32_t bothHandle = LoadImage("media\\both.bmp");
    const int32_t secondOnlyHandle = LoadImage("media\\second_only.bmp");
    const int32_t absoluteHandle = LoadImage(absolute.c_str());
    ExpectLoadFailsWithOneReportLine("media/nowhere.bmp");
    kit::SetPictureFolders({});

    const kit::Picture *both = kit::FindPicture(bothHandle);
    const kit::Picture *secondOnly = kit::FindPicture(secondOnlyHandle);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->width, 2) << "the first folder's picture";
    ASSERT_NE(secondOnly, nullptr);
    EXPECT_EQ(secondOnly->width, 8);
    EXPECT_NE(kit::FindPicture(absoluteHandle), nullptr) << "an absolute path is taken as it is";
}

// Where no pixels are drawn (the simulator, verifying a replay) a load reads
// only the headers: the pixels come when the picture is first looked at, the
// same as a whole load gives, and a body that fails then is reported once and
// leaves an empty picture that draws nothing.
TEST_F(LoadImageTest, WithoutPixelsDrawnOnlyTheHeadersAreReadAtFirst) {
    std::string damagedJpeg = SmallJpeg();
    damagedJpeg.resize(damagedJpeg.size() - 4); // the end of its scan
    kit::SetPixelsDrawn(false);
    const int32_t bmp = LoadImage(WriteScratchFile("later.bmp", SmallBmp()).c_str());
    const int32_t jpeg = LoadImage(WriteScratchFile("later.jpg", SmallJpeg()).c_str());
    const std::string damagedPath = WriteScratchFile("damaged.jpg", damagedJpeg);
    const int32_t damaged = LoadImage(damagedPath.c_str());
    ExpectLoadFailsWithOneReportLine(WriteScratchFile("short.bmp", SmallBmp().substr(0, 20)));
    EXPECT_EQ(DrawImage(0, 0, damaged, 0), 0) << "a handle, drawn as nothing";
    EXPECT_EQ(DrawImage(0, 0, damaged + 1, 0), -1) << "no handle";
    kit::SetPixelsDrawn(true);

    ASSERT_NE(kit::FindPicture(bmp), nullptr);
    EXPECT_EQ(kit::FindPicture(bmp)->pixels, (std::vector<uint32_t>{0xFF0000, 0xFFFFFF}));
    const int32_t wholeJpeg = LoadImage(WriteScratchFile("now.jpg", SmallJpeg()).c_str());
    EXPECT_EQ(kit::FindPicture(jpeg)->pixels, kit::FindPicture(wholeJpeg)->pixels);
    EXPECT_EQ(kit::FindPicture(jpeg)->runs.size(), kit::FindPicture(wholeJpeg)->runs.size());

    testing::internal::CaptureStderr();
    const kit::Picture *empty = kit::FindPicture(damaged);
    kit::FindPicture(damaged);
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(report.rfind("zeku: cannot load picture " + damagedPath + ": ", 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
    EXPECT_EQ(DrawImage(0, 0, damaged, 0), 0);
}
