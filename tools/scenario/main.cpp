#include "scenario/ScenarioRunner.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>

namespace {

const char Usage[] = "usage: polarino-scenario [--dir DIR] FILE\n"
                     "Replays the scenario FILE against the main window, offscreen, in the diary\n"
                     "folder DIR (default: a fresh temporary folder) and prints its dumps.\n";

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says on every drop-down that it cannot raise windows or grab the
// keyboard; that is no news in a scenario run.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int usageError(const QString& message)
{
    QTextStream err(stderr);
    err << "polarino-scenario: " << message << '\n' << Usage;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);

    QString dir;
    QString file;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            QTextStream(stdout) << Usage;
            return 0;
        }
        if (arg == QLatin1String("--dir")) {
            if (++i == args.size() || args[i].isEmpty())
                return usageError(QStringLiteral("--dir needs a folder"));
            dir = args[i];
        } else if (arg.startsWith(QLatin1String("--dir="))) {
            dir = arg.mid(6);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        } else if (file.isEmpty()) {
            file = arg;
        } else {
            return usageError(QStringLiteral("one scenario file only"));
        }
    }
    if (file.isEmpty())
        return usageError(QStringLiteral("no scenario file"));

    QFile scenario(file);
    if (!scenario.open(QIODevice::ReadOnly))
        return usageError(QStringLiteral("cannot read %1: %2").arg(file, scenario.errorString()));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(scenario.readAll());
    if (decoder.hasError())
        return usageError(QStringLiteral("%1 is not UTF-8 text").arg(file));

    QTextStream out(stdout);
    QString error;
    const int result = ScenarioRunner::run(text, dir, out, error);
    out.flush();
    if (result != 0)
        QTextStream(stderr) << error << '\n';
    return result;
}
