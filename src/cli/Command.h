#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// One command of the program's command line, a row of CommandTable: named by its option
// (`polarino --export-csv FILE`), read by a QCommandLineParser of its own from its options and
// positional arguments, with a help of its own (`polarino --export-csv --help`).
class Command
{
public:
    // Exit status of a command line that cannot be obeyed (as getopt-style tools do).
    static constexpr int UsageStatus = 2;

    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // The option that names the command, without its dashes; empty for the plain start.
    const QString& name() const { return m_name; }
    // How the command is written: "polarino --merge FILE [DIARY_FOLDER] [--dry-run]" (an
    // option that takes a value with its value's name: "[--item ITEM]").
    virtual QString syntax() const;
    // What --help prints: the syntax, the description, the arguments and the options.
    virtual QString helpText() const;
    // Runs the command as the program, from main's argc and argv (the program's name first);
    // returns the exit status.
    virtual int start(int& argc, char* argv[]) const = 0;

    // Tells a command line that cannot be obeyed: "polarino: " and the reason (when there is
    // one), the usage (when given), the hint to --help. Returns UsageStatus.
    static int refuse(QTextStream& err, const QString& reason, const QString& usage = QString());

protected:
    Command(QString name, QString description);

    // A line as the command's parser read it.
    struct Parsed
    {
        QString error; // why the parser could not read it; empty when it could
        bool help = false;
        QStringList arguments;          // the positional arguments
        QStringList options;            // every name of every option given
        QHash<QString, QString> values; // the value of each option given that takes one
        bool isSet(const QString& option) const { return options.contains(option); }
        QString value(const QString& option) const { return values.value(option); }
    };

    // The options in the order the help lists them; --help goes last unless added before.
    void addOption(const QCommandLineOption& option);
    // Positional arguments in their order, the optional ones after the required ones.
    void addArgument(const QString& name, const QString& description, bool optional = false);
    // An argument that reads as a negative number ("-5", "-1.5") is taken as a positional
    // argument or an option's value, not as options: the command refuses it with its reason.
    void takeNegativeNumbers() { m_negativeNumbers = true; }
    // arguments: the program's name first. The command's own option is taken wherever it is.
    Parsed parseLine(const QStringList& arguments) const;
    // Whether the positional arguments are as many as the command takes, none of them empty.
    bool fits(const QStringList& arguments) const;
    // The help's options, a line each: "  -h, --help        この説明を表示して終了します。".
    QString optionRows() const;
    static const QCommandLineOption& helpOption();

private:
    struct Argument
    {
        QString name;
        QString description;
        bool optional = false;
    };

    QList<QCommandLineOption> options() const;

    QString m_name;
    QString m_description;
    QList<QCommandLineOption> m_options;
    QList<Argument> m_arguments;
    bool m_negativeNumbers = false;
};
