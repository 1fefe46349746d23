#pragma once

#include <QString>

// Outcome of a write: empty error means success. The error text names the file and the
// system's reason, ready to be shown to the user.
struct [[nodiscard]] WriteStatus
{
    QString error;

    bool ok() const { return error.isEmpty(); }
    static WriteStatus success() { return {}; }
    static WriteStatus failure(const QString& text) { return {text}; }
};

enum class ReadStatus
{
    Ok,
    Missing,    // the file is not there (start-up may create or seed it)
    Unreadable, // the file is there but could not be opened or read
};

// Outcome of a read: the value is meaningful only when status is Ok.
template <class T> struct [[nodiscard]] ReadResult
{
    T value{};
    ReadStatus status = ReadStatus::Ok;
    QString error;

    bool ok() const { return status == ReadStatus::Ok; }
};
