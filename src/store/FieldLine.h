#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The field-list line form: fields separated by a comma; text fields in double quotes with
// no escape, number fields bare.
namespace FieldLine {

// Splits one line (without its CR LF) by the reading rule: leading blanks skipped; a quoted
// field runs to the next quote and the rest up to the comma is skipped; an unquoted field
// runs to the comma or line end (nothing trimmed from its end). Blanks are spaces and tabs. An
// empty line, or one of blanks only, gives no fields; a comma is always followed by a field,
// an empty one at the line end.
QStringList split(QStringView line);

// Why a text cannot stand in a quoted field (a double quote, or what TextRule refuses in a
// field of a line: a line break or another control character), or empty.
QString refusalFor(const QString& text);

// Why a text cannot be written in a quoted field of a diary file at all: refusalFor, or a
// character CP932 cannot hold (Cp932::refusalFor); empty when it can. Editors use it to
// refuse a text before it reaches a writer; the writers refuse the same texts.
QString storableRefusal(const QString& text);

// "\"text\"" (callers check refusalFor first).
QString quoted(const QString& text);

} // namespace FieldLine
