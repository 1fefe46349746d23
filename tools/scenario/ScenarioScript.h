#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One step of a scenario, as written on its line.
struct ScenarioStep
{
    int line = 0;    // from 1
    QString command; // the first word
    QString name;    // the word after the command (control or file name, or the argument)
    QString text;    // the rest after exactly one blank following the name
    bool hasText = false;
    QStringList words;     // the blank-separated words after the command
    QStringList fileLines; // the lines between `file NAME` and `endfile`
    QString error;         // set when the line cannot be a step; running it fails with this
};

// Splits scenario text into steps. Blank lines and lines starting with '#' are skipped,
// except inside a `file` block, whose lines are taken as they are up to `endfile`.
class ScenarioScript
{
public:
    static QVector<ScenarioStep> parse(const QString& text);

private:
    static ScenarioStep parseLine(const QString& line, int number);
};
