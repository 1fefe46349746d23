#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 932 (Shift_JIS with the Microsoft extensions), through Qt's ICU-backed
// converter. Nothing is ever replaced silently: bytes that do not decode and characters the
// code page cannot hold are reported.
namespace Cp932 {

// True when the platform's converter knows CP932; checked once at start-up.
bool available();

// Decodes bytes; returns false (and leaves text undefined) when a byte sequence is invalid.
bool decode(const QByteArray& bytes, QString& text);

// Decodes for display only: invalid bytes become U+FFFD.
QString decodeLossy(const QByteArray& bytes);

// Encodes text. Text typed on Linux often carries the JIS look-alikes (U+301C WAVE DASH
// for ～, U+2212 MINUS SIGN for －, ...): those are mapped to their CP932 forms first.
// Returns false and names the first character that cannot be held in badChar.
bool encode(const QString& text, QByteArray& bytes, QString* badChar = nullptr);

// The look-alike mapping alone, for editors that want to show what will be stored.
QString normalizeLookAlikes(const QString& text);

// "「X」(U+XXXX)" for messages naming a refused character; a control or format character,
// which has no glyph, is named by its code alone: "(U+000A)".
QString describeChar(const QString& ch);

// Why the text cannot be written in CP932 (naming its first such character), or empty:
// "「ş」(U+015F)は Shift_JIS で保存できない文字のため使えません". For editors that refuse a
// text before it reaches a writer.
QString refusalFor(const QString& text);

} // namespace Cp932
