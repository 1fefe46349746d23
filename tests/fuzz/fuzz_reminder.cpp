// libFuzzer target over the reminder's settings file "リマインダー.txt" (ReminderFile). The
// input is the file's content. Checked for every input:
// - the settings read are ones the window can show (a time in whole minutes, a known rule);
// - written and read again they are the same, and written again the same bytes;
// - line ends do not matter (a bare LF reads as CR LF);
// - settings written after the file's own fields (when those pair up) are the ones read;
// - nothing crashes or reaches undefined behaviour (built with the sanitizers).
#include "FuzzSupport.h"

#include "store/Cp932.h"
#include "store/DiaryStore.h"
#include "store/ReminderFile.h"
#include "store/StoreText.h"

using Fuzz::check;

namespace {

ReminderSettings readFrom(const ReminderFile& file, const QString& path, const QByteArray& bytes)
{
    Fuzz::put(path, bytes);
    const ReadResult<ReminderSettings> read = file.read();
    check(read.ok(), "a regular file reads");
    return read.value;
}

// Every LF that ends a line without a CR gets one.
QByteArray withCrLf(const QByteArray& bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FreshStore fresh;
    DiaryStore& store = fresh.store;
    const ReminderFile file(store);
    const QString path = store.filePath(ReminderFile::FileName);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    const ReminderSettings read = readFrom(file, path, input);
    check(read.time.isValid() && read.time.second() == 0 && read.time.msec() == 0,
          "the time is in whole minutes");
    check(read.when.any(), "at least one condition is ticked");

    check(file.write(read).ok(), "the settings read are written");
    const QByteArray written = Fuzz::readBack(path);
    check(readFrom(file, path, written) == read, "the settings written read back the same");
    check(file.write(read).ok() && Fuzz::readBack(path) == written,
          "the same settings are written as the same bytes");

    QString text;
    if (!Cp932::decode(input, text))
        return 0; // the rest looks at lines, which bytes that are no CP932 may run together
    check(readFrom(file, path, withCrLf(input)) == read, "a bare LF reads as CR LF");

    if (StoreText::fieldsOf(text).size() % 2 != 0)
        return 0; // a label without its value takes the next line's first field
    ReminderSettings later;
    later.on = true;
    later.time = QTime(6, 30);
    later.weekdays = {false, true, false, true, false, true, false};
    later.when = {false, true, true};
    check(file.write(later).ok(), "other settings are written");
    const QByteArray canonical = Fuzz::readBack(path);
    QByteArray both = input;
    if (!both.isEmpty() && !both.endsWith('\n'))
        both += both.endsWith('\r') ? "\n" : "\r\n"; // a lone CR ends the line already
    check(readFrom(file, path, both + canonical) == later,
          "settings after the file's own are the ones read");
    return 0;
}
