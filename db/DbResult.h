#pragma once
// What a reader returns: the value it read, or the failure (error kind, English
// detail, offset) that stopped it. Callers need no output lists and cannot use
// a value that was not read.
#include "db/DbError.h"

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>

namespace tldb {

template <typename Value>
class DbResult {
public:
    DbResult(Value value) : value_(std::move(value)) {}
    DbResult(DbStatus failure) : status_(std::move(failure)) { assert(!status_.ok); }

    bool ok() const { return status_.ok; }
    explicit operator bool() const { return ok(); }
    // Ok when a value was read.
    const DbStatus& status() const { return status_; }

    const Value& value() const& { return *value_; }
    Value& value() & { return *value_; }
    Value&& value() && { return std::move(*value_); }
    const Value& operator*() const& { return *value_; }
    const Value* operator->() const { return &*value_; }

private:
    DbStatus status_;
    std::optional<Value> value_;
};

// Runs `read`, which returns a value or throws DbError, as a DbResult.
template <typename Read>
auto CatchDbResult(Read&& read) -> DbResult<std::invoke_result_t<Read>> {
    std::optional<std::invoke_result_t<Read>> value;
    DbStatus status = CatchDbError([&] { value.emplace(std::forward<Read>(read)()); });
    if (!status) return status;
    return std::move(*value);
}

}  // namespace tldb
