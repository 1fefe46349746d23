/*
 * Keeps one command's options and positional arguments in two lists and derives the rest from
 * them: the syntax, the help and a fresh parser for each line read. The lists must be filled
 * through addOption() and addArgument() before any of these is asked for. parseLine() reports what
 * the parser could not read, but does not count the positional arguments; fits() does that on its
 * result. refuse() ends a line that fails either way.
 */
#include "cli/Command.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

// Put before an argument the parser is to leave alone, and taken off after it.
constexpr QChar Kept(0xE000);

QString unkept(QString text)
{
    if (text.startsWith(Kept))
        text.remove(0, 1);
    return text;
}

QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// A line of the help's lists: the names in a column of their own, the description beside them
// (its further lines under its first).
QString row(const QString& names, QString description)
{
    // Further lines start under the description: 2 spaces before the names, 16 for their column
    // and 2 after it make 20.
    description.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(20, QLatin1Char(' ')));
    // A negative width pads on the right. Names longer than 16 characters are not cut; they push
    // their description to the right.
    return QStringLiteral("  %1  %2\n").arg(names, -16).arg(description);
}

} // namespace

Command::Command(QString name, QString description)
    : m_name(std::move(name)), m_description(std::move(description))
{
}

const QCommandLineOption& Command::helpOption()
{
    static const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("この説明を表示して終了します。")};
    return help;
}

void Command::addOption(const QCommandLineOption& option)
{
    m_options.append(option);
}

void Command::addArgument(const QString& name, const QString& description, bool optional)
{
    m_arguments.append({name, description, optional});
}

QList<QCommandLineOption> Command::options() const
{
    // A copy, so that the added --help shows up in the parser and the help but m_options stays as
    // the command filled it. Options are compared by their names, as QCommandLineOption has no
    // equality of its own.
    QList<QCommandLineOption> all = m_options;
    const auto isHelp = [](const QCommandLineOption& o) {
        return o.names() == helpOption().names();
    };
    if (std::none_of(all.begin(), all.end(), isHelp))
        all.append(helpOption());
    return all;
}

QString Command::syntax() const
{
    QString text = QStringLiteral("polarino");
    if (!m_name.isEmpty())
        text += QLatin1Char(' ') + dashed(m_name);
    for (const Argument& argument : m_arguments)
        text += argument.optional ? QStringLiteral(" [%1]").arg(argument.name)
                                  : QLatin1Char(' ') + argument.name;
    for (const QCommandLineOption& option : m_options) {
        // --help is left out of the syntax even when the command added it itself.
        if (option.names() == helpOption().names())
            continue;
        // The last name given to an option is the one shown: names "i" and "item" with the value
        // name ITEM become " [--item ITEM]".
        QString written = dashed(option.names().last());
        if (!option.valueName().isEmpty())
            written += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral(" [%1]").arg(written);
    }
    return text;
}

QString Command::optionRows() const
{
    QString rows;
    for (const QCommandLineOption& option : options()) {
        QStringList names;
        for (const QString& name : option.names())
            names.append(dashed(name));
        QString written = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            written += QLatin1Char(' ') + option.valueName();
        rows += row(written, option.description());
    }
    return rows;
}

QString Command::helpText() const
{
    QString text = QStringLiteral("使い方: %1\n%2\n").arg(syntax(), m_description);
    if (!m_arguments.isEmpty()) {
        text += QStringLiteral("\n引数:\n");
        for (const Argument& argument : m_arguments)
            text += row(argument.name, argument.description);
    }
    return text + QStringLiteral("\nオプション:\n") + optionRows();
}

Command::Parsed Command::parseLine(const QStringList& arguments) const
{
    const QList<QCommandLineOption> all = options();
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // The command's own option must be known to the parser, which would otherwise report it as
    // unknown. It is not in "all", so it does not turn up in Parsed::options.
    if (!m_name.isEmpty())
        parser.addOption(QCommandLineOption(m_name));
    parser.addOptions(all);
    for (const Argument& argument : m_arguments)
        parser.addPositionalArgument(argument.name, argument.description,
                                     argument.optional ? QStringLiteral("[%1]").arg(argument.name)
                                                       : argument.name);
    QStringList given = arguments;
    // A marked "-5" no longer starts with a dash, so the parser takes it as a plain text; unkept()
    // takes the mark off below. After "--" the parser reads everything as positional, so no mark
    // is needed there.
    if (m_negativeNumbers) {
        static const QRegularExpression negative(QStringLiteral("^-[0-9.]"));
        for (qsizetype i = 1; i < given.size() && given[i] != QStringLiteral("--"); ++i)
            if (negative.match(given[i]).hasMatch())
                given[i].prepend(Kept);
    }
    Parsed line;
    // parse() returns on failure, where process() would end the program. With no unknown option
    // the failure is another one, such as a missing value, and the parser's own text tells it. The
    // early return leaves help false, so an unknown option beside --help is still an error.
    if (!parser.parse(given)) {
        const QStringList unknown = parser.unknownOptionNames();
        line.error =
            unknown.isEmpty()
                ? parser.errorText()
                : QStringLiteral("オプション「%1」はありません。").arg(dashed(unknown.first()));
        return line;
    }
    for (const QCommandLineOption& option : all) {
        if (!parser.isSet(option))
            continue;
        // All names are entered whichever was typed, so isSet() and value() work with the short
        // and the long one alike. Of an option given twice, the last value counts.
        line.options += option.names();
        if (!option.valueName().isEmpty())
            for (const QString& name : option.names())
                line.values.insert(name, unkept(parser.value(option)));
    }
    line.help = parser.isSet(helpOption());
    for (const QString& argument : parser.positionalArguments())
        line.arguments.append(unkept(argument));
    return line;
}

bool Command::fits(const QStringList& arguments) const
{
    // With a required FILE and an optional DIARY_FOLDER, 1 or 2 arguments fit. A null QString
    // equals an empty one, so the last test finds "" too.
    const auto required = std::count_if(m_arguments.begin(), m_arguments.end(),
                                        [](const Argument& a) { return !a.optional; });
    return arguments.size() >= required && arguments.size() <= m_arguments.size() &&
           !arguments.contains(QString());
}

int Command::refuse(QTextStream& err, const QString& reason, const QString& usage)
{
    if (!reason.isEmpty())
        err << "polarino: " << reason << '\n';
    // The usage is written as it is, so it has to end with its own line break.
    err << usage << QStringLiteral("polarino --help で使い方を表示します。\n");
    return UsageStatus;
}
