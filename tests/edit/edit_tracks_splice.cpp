// Several insertions and removals applied in one pass, with the sizes of the
// chunks that enclose them.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/SpliceEdits.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two nested "chunks": an outer one at 0 (size at 8) holding an inner one at 16 (size at 24).
QByteArray Nested() {
    QByteArray bytes(64, '.');
    qToLittleEndian<quint32>(64, bytes.data() + 8);
    qToLittleEndian<quint32>(48, bytes.data() + 24);
    return bytes;
}

quint32 U32(const QByteArray& bytes, qint64 pos) {
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

TEST(SpliceEdits, EditsLandAtTheirOldPositionsAndSizesFollow) {
    tldb::DbEditBuffer buffer(Nested(), QStringLiteral("unused"));
    tledit::SpliceEdits edits;
    edits.Remove(50, 4, {0, 16});
    edits.Insert(40, "ABC", {0, 16});
    edits.Insert(60, "xy", {0});
    edits.Remove(40, 2, {0, 16});  // at the same place as an insertion: the insertion comes first
    edits.ApplyTo(buffer);
    QByteArray expected = Nested();
    expected.insert(60, "xy");
    expected.remove(50, 4);
    expected.remove(40, 2);
    expected.insert(40, "ABC");
    qToLittleEndian<quint32>(64 + 3 - 4 - 2 + 2, expected.data() + 8);
    qToLittleEndian<quint32>(48 + 3 - 4 - 2, expected.data() + 24);
    EXPECT_EQ(buffer.Bytes(), expected);
    EXPECT_EQ(U32(buffer.Bytes(), 8), quint32(buffer.Size()));
    EXPECT_TRUE(buffer.IsModified());
}

TEST(SpliceEdits, OverlapsAndEditsBeforeASizeFieldAreRefusedUntouched) {
    const std::vector<std::function<void(tledit::SpliceEdits&)>> plans = {
        [](tledit::SpliceEdits& e) {
            e.Remove(30, 10, {0});
            e.Remove(35, 2, {0});
        },  // overlap
        [](tledit::SpliceEdits& e) {
            e.Insert(20, "x", {16});
        },                                                      // before the inner size field ends
        [](tledit::SpliceEdits& e) { e.Remove(60, 10, {0}); },  // past the end
    };
    for (const auto& plan : plans) {
        tldb::DbEditBuffer buffer(Nested(), QStringLiteral("unused"));
        tledit::SpliceEdits edits;
        plan(edits);
        EXPECT_THROW(edits.ApplyTo(buffer), tldb::DbError);
        EXPECT_EQ(buffer.Bytes(), Nested());
    }
}

}  // namespace
