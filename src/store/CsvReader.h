#pragma once

#include <QIODevice>
#include <QStringList>

#include <functional>

// The rows of a CSV file, read piece by piece: neither the file's bytes nor its text are ever
// held whole, so a file of any size takes the memory of a piece and of the row being read.
// Quoting as RFC 4180 has it and spreadsheets write it: a field in double quotes may hold
// commas, line breaks and doubled quotes; a quote anywhere else in a field, text after a
// field's closing quote and a quote still open at the end break the row, which is handed on
// with the fault and its column (a broken row ends at the end of its line). Line ends are
// CR LF, LF or CR; the line a row starts on is counted through the line breaks inside quotes.
class CsvReader
{
public:
    enum class Encoding
    {
        Utf8,
        Cp932,
    };

    enum class Fault
    {
        None,
        QuoteInside,    // a quote in a field that does not start with one: a"b
        TextAfterQuote, // "a"b
        Unclosed,       // "a... to the end of the file
    };

    struct Row
    {
        QStringList fields; // as far as they were read when the row is broken
        int line = 0;       // the line the row starts on, counted from 1
        Fault fault = Fault::None;
        int faultColumn = 0; // the field of the fault, counted from 1
    };

    enum class End
    {
        Done,
        Undecodable, // bytes that are not of the encoding
        Unreadable,  // the device failed
        Stopped,     // eachRow or progress said stop
    };

    // Each row in turn; false stops the reading.
    using EachRow = std::function<bool(const Row&)>;
    // After each piece, the bytes read so far; false stops the reading.
    using Progress = std::function<bool(qint64)>;

    // Reads the device from where it stands to its end (a byte-order mark is the caller's to
    // pass over).
    static End read(QIODevice& device, Encoding encoding, const EachRow& eachRow,
                    const Progress& progress = {});
};
