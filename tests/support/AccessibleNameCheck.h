#pragma once

// The faults of the names a walk of a window's accessibility tree found on the controls a user
// operates: a control without a name, a name two controls of one view share, a name that is
// only what the control holds (a date box named by its date, a grid by one of its cells).

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

struct NamedControl
{
    QString where; // for the message: the control's objectName, or its role and place
    QString name;
    QStringList values; // what the control holds: its text, its current entry, its cells
};

inline QStringList nameFaults(const QList<NamedControl>& controls)
{
    // Figures, dates and times only.
    static const QRegularExpression figures(QStringLiteral("^[\\d\\s/:：.,\\-]+$"));
    QStringList faults;
    QHash<QString, QStringList> byName;
    for (const NamedControl& c : controls) {
        const QString name = c.name.trimmed();
        if (name.isEmpty()) {
            faults.append(c.where + QStringLiteral(": no name"));
            continue;
        }
        byName[name].append(c.where);
        if (figures.match(name).hasMatch() || c.values.contains(name))
            faults.append(QStringLiteral("%1: named by what it holds 「%2」").arg(c.where, name));
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it->size() > 1)
            faults.append(
                QStringLiteral("「%1」 names %2").arg(it.key(), it->join(QStringLiteral(", "))));
    return faults;
}
