// File names that are not UTF-8 survive the trip through a QString and back,
// and the readers reach such a file through a readable path.
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// One row per byte sequence; escaped says whether the bytes are not valid UTF-8 and must be
// carried in escaped form inside the QString.
struct NameCase {
    const char* name;
    QByteArray bytes;
    bool escaped;
};

class NameBytes : public ::testing::TestWithParam<NameCase> {};

// Decoding then encoding must give back the exact bytes. Valid UTF-8 decodes as QString::fromUtf8
// would, while an escaped name shows a replacement character once made fit for display.
TEST_P(NameBytes, RoundTripExactly) {
    const QString decoded = platform::DecodeFileName(GetParam().bytes);
    EXPECT_EQ(platform::EncodeFileName(decoded), GetParam().bytes);
    EXPECT_EQ(platform::HasEscapedBytes(decoded), GetParam().escaped);
    if (!GetParam().escaped) {
        EXPECT_EQ(decoded, QString::fromUtf8(GetParam().bytes));
    } else {
        EXPECT_TRUE(platform::DisplayFileName(decoded).contains(QChar::ReplacementCharacter));
    }
}

// The escaped rows cover lone Latin-1 bytes, stray bytes, a sequence cut short, overlong forms, an
// encoded surrogate, a code point past U+10FFFF, and valid and invalid bytes mixed.
INSTANTIATE_TEST_SUITE_P(Table, NameBytes,
                         ::testing::Values(NameCase{"ascii", "song.mp3", false},
                                           NameCase{"utf8", "caf\xC3\xA9 \xE6\x9D\xB1.wav", false},
                                           NameCase{"astral", "\xF0\x9F\x98\x80.m4a", false},
                                           NameCase{"latin1", "caf\xE9.wav", true},
                                           NameCase{"stray_bytes", "\xFF\xFE", true},
                                           NameCase{"cut_sequence", "ab\xC3", true},
                                           NameCase{"overlong", "\xC0\xAF\xE0\x80\xAF", true},
                                           NameCase{"surrogate", "\xED\xA0\x80", true},
                                           NameCase{"beyond_unicode", "\xF4\x90\x80\x80", true},
                                           NameCase{"mixed",
                                                    "a\xE9\xC3\xA9"
                                                    "b\x80",
                                                    true}),
                         [](const ::testing::TestParamInfo<NameCase>& param) {
                             // The row name becomes the test name's suffix, so it may hold only
                             // letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST(ReadablePath, ReachesAFileNamedInBytesAndLeavesNothingBehind) {
    QTemporaryDir folder;
    // The name holds a Latin-1 é, which is not UTF-8, so the file is made through the POSIX calls
    // on raw bytes.
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9.wav";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "RIFF", 4), 4);
    ::close(fd);
    QString linkFolder;
    {
        // ReadablePath gives a path in another folder that Qt can open, whose name shows U+FFFD
        // for the bad byte. That folder must be gone once the object leaves the scope.
        const platform::ReadablePath readable(platform::DecodeFileName(name));
        const QFileInfo info(readable.Path());
        EXPECT_EQ(info.fileName(), QStringLiteral("caf\uFFFD.wav"));
        QFile file(readable.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("RIFF"));
        linkFolder = info.absolutePath();
        EXPECT_NE(linkFolder, folder.path());
    }
    EXPECT_FALSE(QFileInfo::exists(linkFolder));
    EXPECT_EQ(::unlink(name.constData()), 0);  // the file itself stays; Qt could not remove it

    const QString plain = folder.filePath("plain.wav");
    // A name that is already valid passes through unchanged.
    EXPECT_EQ(platform::ReadablePath(plain).Path(), plain);
}

}  // namespace
