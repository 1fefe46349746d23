#include "scenario/ScenarioRunner.h"

#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "document/ScriptedDialogs.h"
#include "scenario/DesktopPalettes.h"
#include "scenario/InputDriver.h"
#include "scenario/StartUp.h"
#include "scenario/StateDump.h"
#include "store/Cp932.h"
#include "ui/Grid.h"
#include "ui/MonthCalendar.h"
#include "window/AppSetup.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>

namespace {

// The longest pause a wait step takes.
constexpr int MaxWaitMs = 60000;

void setUpApplicationOnce()
{
    static bool done = false;
    if (done)
        return;
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::installTranslations();
    AppSetup::takeScreenScale();
    done = true;
}

QString kindText(const QWidget* control)
{
    const StateDump::Kind kind = StateDump::kindOf(control);
    return kind == StateDump::Kind::None ? QString::fromLatin1(control->metaObject()->className())
                                         : StateDump::kindName(kind);
}

bool parseIndex(const QString& text, int count, int& index)
{
    bool ok = false;
    index = text.toInt(&ok);
    return ok && index >= 0 && index < count;
}

// "#I" picks by index; anything else is an entry's text.
int entryIndex(const QString& text, const QStringList& entries)
{
    static const QRegularExpression byIndex(QStringLiteral("^#(\\d+)$"));
    const QRegularExpressionMatch match = byIndex.match(text);
    if (match.hasMatch()) {
        int index = -1;
        return parseIndex(match.captured(1), entries.size(), index) ? index : -1;
    }
    return entries.indexOf(text);
}

} // namespace

ScenarioRunner::ScenarioRunner(const QString& diaryFolder, QTextStream& out, QObject* parent)
    : QObject(parent), m_folder(diaryFolder), m_out(out),
      m_dialogs(std::make_unique<ScriptedDialogs>()), m_clock(std::make_unique<ScriptedClock>()),
      m_help(std::make_unique<HelpSystem>())
{
    setUpApplicationOnce();
}

ScenarioRunner::~ScenarioRunner()
{
    // The window holds the services: it goes first.
    m_window.reset();
    InputDriver::settle();
}

int ScenarioRunner::run(const QString& scenarioText, const QString& diaryFolder, QTextStream& out,
                        QString& error)
{
    QTemporaryDir temporary;
    QString folder = diaryFolder;
    if (folder.isEmpty()) {
        if (!temporary.isValid()) {
            error =
                QStringLiteral("cannot make a temporary folder: %1").arg(temporary.errorString());
            return 2;
        }
        folder = temporary.path();
    } else if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the folder %1").arg(folder);
        return 2;
    }
    ScenarioRunner runner(QDir(folder).absolutePath(), out);
    const int result = runner.execute(scenarioText);
    error = runner.error();
    return result;
}

int ScenarioRunner::execute(const QString& scenarioText)
{
    m_error.clear();
    if (!Cp932::available()) {
        m_error = QStringLiteral("this platform has no CP932 converter");
        return 2;
    }
    for (const ScenarioStep& step : ScenarioScript::parse(scenarioText)) {
        m_failLine = step.line;
        QString reason = step.error.isEmpty() ? runStep(step) : step.error;
        const QString dialogReason = checkDialogs();
        if (reason.isEmpty())
            reason = dialogReason;
        if (!reason.isEmpty()) {
            m_error = QStringLiteral("line %1: %2").arg(m_failLine).arg(reason);
            return 1;
        }
    }
    // Answers still queued: the run fails at the first of them.
    const std::pair<const QQueue<int>*, const char*> leftovers[] = {
        {&m_confirmLines, "answer left over: no confirmation took it"},
        {&m_inputLines, "input left over: no input box took it"},
        {&m_saveLines, "savefile left over: no save-file dialog took it"},
        {&m_openLines, "openfile left over: no open-file dialog took it"},
        {&m_chooseLines, "choose left over: no list of check boxes took it"},
        {&m_askLines, "ask left over: no question took it"}};
    const std::pair<const QQueue<int>*, const char*>* first = nullptr;
    for (const auto& leftover : leftovers)
        if (!leftover.first->isEmpty() && (!first || leftover.first->head() < first->first->head()))
            first = &leftover;
    if (first) {
        m_error = QStringLiteral("line %1: %2")
                      .arg(first->first->head())
                      .arg(QString::fromLatin1(first->second));
        return 1;
    }
    return 0;
}

ScenarioRunner::Handler ScenarioRunner::handlerFor(const QString& command)
{
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("file"), &ScenarioRunner::writeFile},
        {QStringLiteral("emptyfile"), &ScenarioRunner::emptyFile},
        {QStringLiteral("deletefile"), &ScenarioRunner::deleteFile},
        {QStringLiteral("today"), &ScenarioRunner::setToday},
        {QStringLiteral("now"), &ScenarioRunner::setNow},
        {QStringLiteral("start"), &ScenarioRunner::start},
        {QStringLiteral("click"), &ScenarioRunner::click},
        {QStringLiteral("pick"), &ScenarioRunner::pick},
        {QStringLiteral("type"), &ScenarioRunner::type},
        {QStringLiteral("key"), &ScenarioRunner::key},
        {QStringLiteral("cell"), &ScenarioRunner::cell},
        {QStringLiteral("date"), &ScenarioRunner::date},
        {QStringLiteral("drag"), &ScenarioRunner::drag},
        {QStringLiteral("answer"), &ScenarioRunner::answer},
        {QStringLiteral("input"), &ScenarioRunner::input},
        {QStringLiteral("savefile"), &ScenarioRunner::saveFile},
        {QStringLiteral("openfile"), &ScenarioRunner::openFile},
        {QStringLiteral("choose"), &ScenarioRunner::choose},
        {QStringLiteral("ask"), &ScenarioRunner::ask},
        {QStringLiteral("dumptext"), &ScenarioRunner::dumpText},
        {QStringLiteral("close"), &ScenarioRunner::close},
        {QStringLiteral("dump"), &ScenarioRunner::dump},
        {QStringLiteral("dumpfile"), &ScenarioRunner::dumpFile},
        {QStringLiteral("screenshot"), &ScenarioRunner::screenshot},
        {QStringLiteral("wait"), &ScenarioRunner::wait},
        {QStringLiteral("palette"), &ScenarioRunner::setPalette},
        {QStringLiteral("call"), &ScenarioRunner::call},
        {QStringLiteral("hover"), &ScenarioRunner::hover},
    };
    return handlers.value(command, nullptr);
}

QString ScenarioRunner::runStep(const ScenarioStep& step)
{
    const Handler handler = handlerFor(step.command);
    if (!handler)
        return QStringLiteral("unknown command \"%1\"").arg(step.command);
    const QString reason = (this->*handler)(step);
    InputDriver::settle();
    return reason;
}

QString ScenarioRunner::checkDialogs()
{
    // Every confirmation and input box since the last step took the oldest queued answer.
    const QVector<ScriptedDialogs::Entry>& log = m_dialogs->log();
    for (; m_logSeen < log.size(); ++m_logSeen) {
        const ScriptedDialogs::Entry& entry = log[m_logSeen];
        QQueue<int>& lines = entry.type == ScriptedDialogs::Entry::Type::Input      ? m_inputLines
                             : entry.type == ScriptedDialogs::Entry::Type::SaveFile ? m_saveLines
                             : entry.type == ScriptedDialogs::Entry::Type::OpenFile ? m_openLines
                             : entry.type == ScriptedDialogs::Entry::Type::Choice   ? m_chooseLines
                             : entry.type == ScriptedDialogs::Entry::Type::Question
                                 ? m_askLines
                                 : m_confirmLines;
        // A progress box answers itself.
        const bool takesAnswer = entry.type != ScriptedDialogs::Entry::Type::Progress &&
                                 (entry.type != ScriptedDialogs::Entry::Type::Message ||
                                  entry.buttons == QLatin1String("okcancel"));
        if (takesAnswer && !lines.isEmpty())
            lines.dequeue();
    }
    const QString unanswered = m_dialogs->unanswered();
    m_dialogs->clearUnanswered();
    return unanswered;
}

QString ScenarioRunner::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

QString ScenarioRunner::writeFile(const ScenarioStep& step)
{
    QByteArray bytes;
    for (int i = 0; i < step.fileLines.size(); ++i) {
        QByteArray encoded;
        QString badChar;
        if (!Cp932::encode(step.fileLines[i], encoded, &badChar)) {
            m_failLine = step.line + 1 + i;
            return QStringLiteral("%1 cannot be written in CP932")
                .arg(Cp932::describeChar(badChar));
        }
        bytes += encoded + "\r\n";
    }
    QFile file(filePath(step.name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("cannot write %1: %2").arg(step.name, file.errorString());
    return {};
}

QString ScenarioRunner::emptyFile(const ScenarioStep& step)
{
    QFile file(filePath(step.name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write %1: %2").arg(step.name, file.errorString());
    return {};
}

QString ScenarioRunner::deleteFile(const ScenarioStep& step)
{
    QFile file(filePath(step.name));
    if (!file.exists())
        return QStringLiteral("there is no file %1 to delete").arg(step.name);
    if (!file.remove())
        return QStringLiteral("cannot delete %1: %2").arg(step.name, file.errorString());
    return {};
}

QString ScenarioRunner::setToday(const ScenarioStep& step)
{
    const QDate date = QDate::fromString(step.text, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        return QStringLiteral("today needs a date yyyy/mm/dd, not \"%1\"").arg(step.text);
    m_clock->setToday(date);
    return {};
}

QString ScenarioRunner::setNow(const ScenarioStep& step)
{
    const QTime time = QTime::fromString(step.text, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return QStringLiteral("now needs a time HH:MM:SS, not \"%1\"").arg(step.text);
    m_clock->setNow(time);
    return {};
}

QString ScenarioRunner::wait(const ScenarioStep& step)
{
    bool ok = false;
    const int ms = step.name.toInt(&ok);
    if (!ok || ms < 0 || ms > MaxWaitMs)
        return QStringLiteral("wait needs milliseconds from 0 to %1, not \"%2\"")
            .arg(MaxWaitMs)
            .arg(step.name);
    QTest::qWait(ms);
    return {};
}

QString ScenarioRunner::setPalette(const ScenarioStep& step)
{
    QPalette palette;
    if (!DesktopPalettes::byName(step.name, palette))
        return QStringLiteral("palette needs dark, light or system, not \"%1\"").arg(step.name);
    QApplication::setPalette(palette);
    return {};
}

QString ScenarioRunner::start(const ScenarioStep&)
{
    if (m_window && !m_window->isEnded())
        return QStringLiteral("the program is already running; end it before starting again");
    if (m_window) {
        // A new launch: a fresh window and help system; the boxes are counted from here.
        m_window.reset();
        InputDriver::settle();
        m_help = std::make_unique<HelpSystem>();
        m_dialogs->clearLog();
        m_logSeen = 0;
    }
    const AppContext context{m_folder, m_dialogs.get(), m_clock.get(), m_help.get()};
    m_window = std::make_unique<FrmMain>(context);
    StartUp::run(*m_window);
    InputDriver::settle();
    QString reason;
    if (!m_window->isEnded() && m_window->isVisible())
        reason = activateWindow();
    emit started(m_window.get());
    return reason;
}

QString ScenarioRunner::needRunningWindow() const
{
    if (!m_window)
        return QStringLiteral("the window has not been started (no start step yet)");
    if (m_window->isEnded())
        return QStringLiteral("the program has ended");
    return {};
}

QString ScenarioRunner::findForInput(const QString& name, QWidget*& control, bool& enabled) const
{
    if (QString reason = needRunningWindow(); !reason.isEmpty())
        return reason;
    control = m_window->findChild<QWidget*>(name);
    if (!control)
        return QStringLiteral("unknown control %1").arg(name);
    if (!StateDump::isShown(control, m_window.get()))
        return QStringLiteral("%1 is not visible").arg(name);
    enabled = control->isEnabled();
    return activateWindow(control->window());
}

QString ScenarioRunner::activateWindow(QWidget* window) const
{
    // As the desktop does with a newly shown window, and with one the user clicks into after
    // another (a help window, or another of the program's windows) took the focus.
    if (!window)
        window = m_window.get();
    if (QApplication::activeWindow() == window)
        return {};
    window->activateWindow();
    // The platform tells first; the application's active window follows from its event.
    if (!QTest::qWaitForWindowActive(window, 2000) ||
        !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000))
        return window == m_window.get() ? QStringLiteral("the window did not become active")
                                        : QStringLiteral("the window %1 did not become active")
                                              .arg(window->objectName());
    return {};
}

QString ScenarioRunner::click(const ScenarioStep& step)
{
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    if (enabled)
        InputDriver::click(control);
    return {};
}

QString ScenarioRunner::pick(const ScenarioStep& step)
{
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    QStringList entries;
    auto* list = qobject_cast<QListWidget*>(control);
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* tabs = qobject_cast<QTabWidget*>(control);
    if (list) {
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->item(i)->text());
    } else if (combo) {
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
    } else if (tabs) {
        for (int i = 0; i < tabs->count(); ++i)
            entries.append(tabs->tabText(i));
    } else {
        return QStringLiteral("%1 is a %2, not a list, combo box or tab widget")
            .arg(step.name, kindText(control));
    }
    const int index = entryIndex(step.text, entries);
    if (index < 0)
        return QStringLiteral("%1 has no entry %2").arg(step.name, step.text);
    if (!enabled)
        return {};
    if (list) {
        InputDriver::pickEntry(list, list->item(index));
    } else if (tabs) {
        QTabBar* bar = tabs->tabBar();
        InputDriver::clickAt(bar, bar->tabRect(index).center());
    } else if (!InputDriver::pickEntry(combo, index))
        return QStringLiteral("the drop-down of %1 did not take the click").arg(step.name);
    return {};
}

QString ScenarioRunner::type(const ScenarioStep& step)
{
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    QWidget* clickTarget = control;
    QWidget* keyTarget = control;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (!combo->isEditable())
            return QStringLiteral("combo box %1 is not editable").arg(step.name);
        clickTarget = keyTarget = combo->lineEdit();
    } else if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control)) {
        clickTarget = static_cast<QAbstractScrollArea*>(control)->viewport();
    } else if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) {
        // A date or time box: its first field selected, then the digits of every field in
        // full; the box moves on to the next field once one is full, so the separators are not
        // typed (2008/02/10 types 20080210).
        if (!enabled)
            return {};
        edit->setFocus(Qt::MouseFocusReason);
        edit->setSelectedSection(edit->sectionAt(0));
        InputDriver::settle();
        for (const QChar ch : step.text)
            if (ch.isDigit())
                QTest::keyClick(edit, ch.toLatin1());
        return {};
    } else if (!qobject_cast<QLineEdit*>(control)) {
        return QStringLiteral("%1 is a %2, not a text or combo box")
            .arg(step.name, kindText(control));
    }
    if (enabled)
        InputDriver::typeInto(clickTarget, keyTarget, step.text);
    return {};
}

QString ScenarioRunner::key(const ScenarioStep& step)
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    if (!InputDriver::keyFromName(step.text, key, modifiers))
        return QStringLiteral("unknown key \"%1\" (known: %2)")
            .arg(step.text, InputDriver::keyNames());
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    if (enabled)
        InputDriver::pressKey(control, key, modifiers);
    return {};
}

QString ScenarioRunner::cell(const ScenarioStep& step)
{
    if (step.words.size() < 2 || step.words.size() > 3)
        return QStringLiteral("cell needs a grid name, a row and perhaps a column");
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    auto* grid = qobject_cast<Grid*>(control);
    if (!grid)
        return QStringLiteral("%1 is a %2, not a grid").arg(step.name, kindText(control));
    int row = -1;
    int col = -1;
    if (!parseIndex(step.words[1], grid->rows(), row))
        return QStringLiteral("%1 has no row %2").arg(step.name, step.words[1]);
    const QString colText = step.words.value(2, QStringLiteral("1"));
    if (!parseIndex(colText, grid->cols(), col))
        return QStringLiteral("%1 has no column %2").arg(step.name, colText);
    if (!enabled)
        return {};
    QWidget* target = grid->cellWidget(row, col);
    if (!target->rect().contains(grid->cellRect(row, col).center())) {
        // As the user scrolls the cell into view first.
        grid->scrollToCell(row, col);
        InputDriver::settle();
        target = grid->cellWidget(row, col);
    }
    const QPoint centre = grid->cellRect(row, col).center();
    if (!target || !target->rect().contains(centre))
        return QStringLiteral("cell %1,%2 of %3 cannot be scrolled into view")
            .arg(row)
            .arg(col)
            .arg(step.name);
    InputDriver::clickAt(target, centre);
    return {};
}

QString ScenarioRunner::date(const ScenarioStep& step)
{
    const QDate day = QDate::fromString(step.text, QStringLiteral("yyyy/MM/dd"));
    if (!day.isValid())
        return QStringLiteral("date needs a date yyyy/mm/dd, not \"%1\"").arg(step.text);
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    auto* calendar = qobject_cast<MonthCalendar*>(control);
    if (!calendar)
        return QStringLiteral("%1 is a %2, not a month calendar").arg(step.name, kindText(control));
    if (!enabled)
        return {};
    const QPoint centre = calendar->dayCellCentre(day);
    InputDriver::settle();
    QWidget* target = calendar->dayCellWidget();
    if (!target || !target->rect().contains(centre))
        return QStringLiteral("%1 cannot show %2").arg(step.name, step.text);
    InputDriver::clickAt(target, centre);
    return {};
}

QString ScenarioRunner::drag(const ScenarioStep& step)
{
    if (step.words.size() != 3)
        return QStringLiteral("drag needs a list name and two entry indexes");
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list)
        return QStringLiteral("%1 is a %2, not a list").arg(step.name, kindText(control));
    int from = -1;
    int to = -1;
    if (!parseIndex(step.words[1], list->count(), from))
        return QStringLiteral("%1 has no entry %2").arg(step.name, step.words[1]);
    if (!parseIndex(step.words[2], list->count(), to))
        return QStringLiteral("%1 has no entry %2").arg(step.name, step.words[2]);
    if (!enabled)
        return {};
    list->scrollToItem(list->item(from));
    InputDriver::settle();
    const QRect area = list->viewport()->rect();
    if (!area.contains(list->visualItemRect(list->item(from)).center()) ||
        !area.contains(list->visualItemRect(list->item(to)).center()))
        return QStringLiteral("entries %1 and %2 of %3 are not in view together")
            .arg(from)
            .arg(to)
            .arg(step.name);
    InputDriver::dragEntry(list, list->item(from), list->item(to));
    return {};
}

QString ScenarioRunner::answer(const ScenarioStep& step)
{
    if (step.text != QLatin1String("ok") && step.text != QLatin1String("cancel"))
        return QStringLiteral("answer is ok or cancel, not \"%1\"").arg(step.text);
    m_dialogs->queueConfirm(step.text == QLatin1String("ok"));
    m_confirmLines.enqueue(step.line);
    return {};
}

QString ScenarioRunner::input(const ScenarioStep& step)
{
    m_dialogs->queueInput(step.hasText ? std::optional<QString>(step.text) : std::nullopt);
    m_inputLines.enqueue(step.line);
    return {};
}

std::optional<QString> ScenarioRunner::chosenPath(const ScenarioStep& step) const
{
    // A file dialog's answer: the path in the diary folder, or none (cancelled).
    if (!step.hasText || step.text.isEmpty())
        return std::nullopt;
    return filePath(step.text);
}

QString ScenarioRunner::saveFile(const ScenarioStep& step)
{
    m_dialogs->queueSaveFile(chosenPath(step));
    m_saveLines.enqueue(step.line);
    return {};
}

QString ScenarioRunner::openFile(const ScenarioStep& step)
{
    m_dialogs->queueOpenFile(chosenPath(step));
    m_openLines.enqueue(step.line);
    return {};
}

QString ScenarioRunner::choose(const ScenarioStep& step)
{
    // "choose ok": the boxes as offered; "choose x-x": ticked and clear, in order; "choose"
    // alone cancels.
    const QString answer = step.words.isEmpty() ? QString() : step.words.first();
    std::optional<QVector<bool>> boxes;
    if (answer == QLatin1String("ok")) {
        boxes = QVector<bool>{};
    } else if (!answer.isEmpty()) {
        boxes = QVector<bool>{};
        for (const QChar c : answer) {
            if (c != QLatin1Char('x') && c != QLatin1Char('-'))
                return QStringLiteral("choose takes ok, or x and - for each box");
            boxes->append(c == QLatin1Char('x'));
        }
    }
    m_dialogs->queueChoice(boxes);
    m_chooseLines.enqueue(step.line);
    return {};
}

QString ScenarioRunner::ask(const ScenarioStep& step)
{
    // "ask 1": the question is answered by its second button.
    bool ok = false;
    const int button = step.words.isEmpty() ? -1 : step.words.first().toInt(&ok);
    if (!ok || button < 0)
        return QStringLiteral("ask takes the number of a button, counted from 0");
    m_dialogs->queueAsk(button);
    m_askLines.enqueue(step.line);
    return {};
}

QString ScenarioRunner::close(const ScenarioStep&)
{
    if (QString reason = needRunningWindow(); !reason.isEmpty())
        return reason;
    m_window->close();
    return {};
}

QString ScenarioRunner::dump(const ScenarioStep& step)
{
    QStringList lines;
    for (const QString& name : step.words) {
        if (name == QLatin1String("messages")) {
            lines.append(StateDump::messages(*m_dialogs, m_folder));
        } else if (name == QLatin1String("help")) {
            lines.append(StateDump::help(*m_help));
        } else if (name == QLatin1String("tooltip")) {
            lines.append(StateDump::toolTip());
        } else if (!m_window) {
            return QStringLiteral("the window has not been started (no start step yet)");
        } else if (name == QLatin1String("window")) {
            lines.append(StateDump::window(*m_window));
        } else {
            const QWidget* control = m_window->findChild<QWidget*>(name);
            if (!control)
                return QStringLiteral("unknown control %1").arg(name);
            const QString line = StateDump::control(name, control, m_window.get());
            if (line.isEmpty())
                return QStringLiteral("%1 is a %2, which has no dump").arg(name, kindText(control));
            lines.append(line);
        }
    }
    if (lines.isEmpty())
        return QStringLiteral("dump needs at least one name");
    for (const QString& line : lines)
        m_out << line << '\n';
    m_out.flush();
    return {};
}

QString ScenarioRunner::dumpFile(const ScenarioStep& step)
{
    m_out << StateDump::file(step.name, filePath(step.name)) << '\n';
    m_out.flush();
    return {};
}

QString ScenarioRunner::dumpText(const ScenarioStep& step)
{
    m_out << StateDump::textFile(step.name, filePath(step.name)) << '\n';
    m_out.flush();
    return {};
}

QString ScenarioRunner::screenshot(const ScenarioStep& step)
{
    if (QString reason = needRunningWindow(); !reason.isEmpty())
        return reason;
    // What the screen shows of the window; a platform without a screen to read (offscreen)
    // gives the window's own drawing.
    QPixmap shot;
    if (QScreen* screen = m_window->screen())
        shot = screen->grabWindow(m_window->winId());
    if (shot.isNull())
        shot = m_window->grab();
    const QString path = QDir(QDir::currentPath()).absoluteFilePath(step.text);
    if (!shot.save(path, "PNG"))
        return QStringLiteral("cannot write the screenshot %1").arg(path);
    return {};
}

QString ScenarioRunner::call(const ScenarioStep& step)
{
    if (QString reason = needRunningWindow(); !reason.isEmpty())
        return reason;
    const QByteArray slot = step.name.toLatin1();
    if (m_window->metaObject()->indexOfSlot(slot + "()") < 0)
        return QStringLiteral("the window has no slot %1()").arg(step.name);
    QMetaObject::invokeMethod(m_window.get(), slot.constData());
    return {};
}

QString ScenarioRunner::hover(const ScenarioStep& step)
{
    QWidget* control = nullptr;
    bool enabled = false;
    if (QString reason = findForInput(step.name, control, enabled); !reason.isEmpty())
        return reason;
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list)
        return QStringLiteral("%1 is a %2, not a list").arg(step.name, kindText(control));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    const int index = entryIndex(step.text, entries);
    if (index < 0)
        return QStringLiteral("%1 has no entry %2").arg(step.name, step.text);
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(index)).center());
    const QPoint at = list->visualItemRect(list->item(index)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    return {};
}
