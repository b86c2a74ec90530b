#pragma once
#include "db/ByteView.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tldb {

// Largest database the engine loads (the largest real ones are about 60 MB).
constexpr qint64 kMaxDatabaseBytes = qint64(1) << 30;

// Reads the whole database file in one read and closes it again; the array
// has spare capacity for the inserts of an edit. Throws
// DbError::Io when it cannot be opened or read completely, DbError::Damaged
// when it is larger than kMaxDatabaseBytes.
QByteArray ReadDbFile(const QString& dbFile);

// The same for the readers, which only look: the bytes live in memory that the
// kernel may back with huge pages, which halves the cost of reading a large
// database (most of it is otherwise spent faulting in 4 kB pages).
class DbFileBytes {
public:
    static DbFileBytes Read(const QString& dbFile);
    ByteView View() const { return ByteView(data_.get(), size_); }

private:
    struct Free {
        void operator()(char* data) const;
    };
    std::unique_ptr<char, Free> data_;
    qint64 size_ = 0;
};

}  // namespace tldb
