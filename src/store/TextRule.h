#pragma once

#include <QString>
#include <QStringView>

// What a text of the diary may hold: the one rule every writer keeps (records, the menu, the
// memo, the private data, goals and settings) and every editor checks before it. A control
// character (U+0000-U+001F, U+007F) shows as nothing on screen, yet it would reach the files,
// the CSV export and the command line's tab-separated tables as it is: a NUL makes 腕\0立て
// look like 腕立て, a tab splits a column. A line break ends the line a field stands on, so it
// is refused as such; a text of several lines (the memo) keeps its CR LF breaks.
namespace TextRule {

enum class Lines
{
    One,     // a field of a line
    Several, // the memo: CR and LF are its line breaks
};

// Where the first character the rule refuses stands, or -1.
qsizetype firstRefused(QStringView text, Lines lines = Lines::One);

// The refused character named by its code: "U+0000（制御文字）", "U+0009（タブ）".
QString describe(QChar c);

// Why the text cannot be stored, naming its first refused character: "U+0000（制御文字）は使え
// ません", or "改行は使えません" for a line break in a field of a line; empty when it can.
QString refusalFor(QStringView text, Lines lines = Lines::One);

// The text with each refused character replaced by its picture (U+2400 to U+241F, U+2421;
// U+2424 for U+2028 and U+2029), for output that keeps one line per row and a column per tab
// while showing a text that another program wrote against the rule.
QString visible(const QString& text);

} // namespace TextRule
