#include "scenario/ScenarioScript.h"

namespace {

// Commands whose argument is the whole rest of the line.
const QStringList RestCommands = {"file",     "emptyfile", "deletefile", "dumpfile",   "today",
                                  "now",      "answer",    "input",      "screenshot", "wait",
                                  "savefile", "dumptext",  "palette",    "call",       "openfile",
                                  "choose",   "ask"};
// Commands with a control name and an optional text.
const QStringList NamedCommands = {"click", "pick", "type", "key", "date", "hover"};
// Commands with a control name and numbers.
const QStringList WordCommands = {"cell", "drag", "dump"};
const QStringList BareCommands = {"start", "close"};

QStringList splitLines(const QString& text)
{
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QStringList lines = body.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A final line break does not open another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QVector<ScenarioStep> ScenarioScript::parse(const QString& text)
{
    const QStringList lines = splitLines(text);
    QVector<ScenarioStep> steps;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ScenarioStep step = parseLine(line, i + 1);
        if (step.command == QLatin1String("file") && step.error.isEmpty()) {
            int end = i + 1;
            while (end < lines.size() && lines[end] != QLatin1String("endfile"))
                ++end;
            if (end == lines.size()) {
                step.error = QStringLiteral("file %1 has no endfile").arg(step.name);
            } else {
                step.fileLines = lines.mid(i + 1, end - i - 1);
                i = end;
            }
        }
        steps.append(step);
    }
    return steps;
}

ScenarioStep ScenarioScript::parseLine(const QString& line, int number)
{
    ScenarioStep step;
    step.line = number;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    step.command = line.left(blank);
    const bool hasRest = blank >= 0;
    const QString rest = hasRest ? line.mid(blank + 1) : QString();
    step.words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    if (RestCommands.contains(step.command)) {
        step.name = rest;
        step.hasText = hasRest;
        step.text = rest;
        // These take no argument to cancel their dialog.
        static const QStringList Cancelling = {"input", "savefile", "openfile", "choose"};
        if (!Cancelling.contains(step.command) && rest.isEmpty())
            step.error = QStringLiteral("%1 needs an argument").arg(step.command);
    } else if (NamedCommands.contains(step.command)) {
        const qsizetype nameEnd = rest.indexOf(QLatin1Char(' '));
        step.name = rest.left(nameEnd);
        step.hasText = nameEnd >= 0;
        step.text = step.hasText ? rest.mid(nameEnd + 1) : QString();
        if (step.name.isEmpty())
            step.error = QStringLiteral("%1 needs a control name").arg(step.command);
        else if (step.command == QLatin1String("click") && step.hasText)
            step.error = QStringLiteral("click takes only a control name");
        else if (step.command != QLatin1String("type") && step.command != QLatin1String("click") &&
                 !step.hasText)
            step.error = QStringLiteral("%1 %2 needs an argument").arg(step.command, step.name);
    } else if (WordCommands.contains(step.command)) {
        if (step.words.isEmpty())
            step.error = QStringLiteral("%1 needs a control name").arg(step.command);
        else
            step.name = step.words.first();
    } else if (BareCommands.contains(step.command)) {
        if (hasRest)
            step.error = QStringLiteral("%1 takes no argument").arg(step.command);
    } else if (step.command == QLatin1String("endfile")) {
        step.error = QStringLiteral("endfile without file");
    } else {
        step.error = QStringLiteral("unknown command \"%1\"").arg(step.command);
    }
    return step;
}
