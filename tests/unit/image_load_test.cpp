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
    const std::string directory = testing::TempDir() + "media";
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
        {"missing file", testing::TempDir() + "no such picture.bmp"},
        {"a directory", testing::TempDir()},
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
