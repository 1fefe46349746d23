#pragma once

#include <QString>
#include <QTime>

// What a person types as the time of a record: "7:5", "07:05", "7:05:09" (hours 0 to 23,
// minutes and seconds 0 to 59, one or two digits each), a date alone ("2008/1/5", which means
// midnight) or a date and a time. Full-width digits and colons count as the plain ones; blanks
// around the text are ignored. Anything else ("25:00", "abc", "", "7") is no time.
namespace TimeInput {

// True and the time when the text is one; false otherwise.
bool parse(const QString& text, QTime& time);

} // namespace TimeInput
