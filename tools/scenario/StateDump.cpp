#include "scenario/StateDump.h"

#include "document/ScriptedDialogs.h"
#include "store/Cp932.h"
#include "ui/Chart.h"
#include "ui/ColourLabel.h"
#include "ui/Colours.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/MonthCalendar.h"
#include "ui/Picture.h"
#include "ui/Shape.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>

namespace StateDump {
namespace {

// A JSON value as compact text.
QString encode(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// One JSON object whose keys keep the order they were added in.
class JsonObject
{
public:
    JsonObject& add(const char* key, const QJsonValue& value)
    {
        return addEncoded(key, encode(value));
    }
    JsonObject& addEncoded(const char* key, const QString& json)
    {
        m_members.append(encode(QString::fromLatin1(key)) + QLatin1Char(':') + json);
        return *this;
    }
    QString text() const
    {
        return QLatin1Char('{') + m_members.join(QLatin1Char(',')) + QLatin1Char('}');
    }

private:
    QStringList m_members;
};

JsonObject header(const QString& name, const QString& kind)
{
    JsonObject object;
    object.add("name", name).add("kind", kind);
    return object;
}

QJsonArray stringArray(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

// Multi-line boxes hold their line breaks as CR LF, as the files do.
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QJsonValue colourOrNull(const QColor& colour)
{
    return colour.isValid() ? QJsonValue(colour.name()) : QJsonValue(QJsonValue::Null);
}

QJsonValue alignName(int align)
{
    switch (align) {
    case static_cast<int>(Grid::Align::Left):
        return QStringLiteral("left");
    case static_cast<int>(Grid::Align::Centre):
        return QStringLiteral("centre");
    case static_cast<int>(Grid::Align::Right):
        return QStringLiteral("right");
    default:
        return QJsonValue::Null;
    }
}

// {"row,col": "#rrggbb", ...} in row, then column order.
QString cellColours(const QHash<QString, QColor>& colours)
{
    QVector<std::pair<std::pair<int, int>, QString>> cells;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char(','));
        const int row = parts.value(0).toInt();
        const int col = parts.value(1).toInt();
        cells.append(
            {{row, col}, encode(it.key()) + QLatin1Char(':') + encode(colourOrNull(it.value()))});
    }
    std::sort(cells.begin(), cells.end());
    QStringList members;
    for (const auto& cell : cells)
        members.append(cell.second);
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString labelBack(const QLabel* label)
{
    if (const auto* colour = qobject_cast<const ColourLabel*>(label))
        return colour->back().isValid() ? colour->back().name() : QStringLiteral("face");
    return label->autoFillBackground() ? label->palette().color(QPalette::Window).name()
                                       : QStringLiteral("face");
}

QString labelFore(const QLabel* label)
{
    if (const auto* colour = qobject_cast<const ColourLabel*>(label))
        if (colour->fore().isValid())
            return colour->fore().name();
    return label->palette().color(QPalette::WindowText).name();
}

QString buttonBack(const QAbstractButton* button)
{
    if (const auto* graphical = qobject_cast<const GraphicalButton*>(button))
        return Colours::name(graphical->backColour());
    return Colours::name(button->palette().color(QPalette::Button));
}

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return withCrLf(plain->toPlainText());
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return withCrLf(rich->toPlainText());
    return QString();
}

void addGrid(JsonObject& object, const Grid* grid)
{
    const int rows = grid->rows();
    const int cols = grid->cols();
    QJsonArray widths, align, fixedAlign, cells;
    for (int c = 0; c < cols; ++c) {
        widths.append(grid->colWidth(c));
        align.append(alignName(grid->colAlignment(c)));
        fixedAlign.append(alignName(grid->fixedAlignment(c)));
    }
    for (int r = 0; r < rows; ++r) {
        QJsonArray row;
        for (int c = 0; c < cols; ++c)
            row.append(grid->cellText(r, c));
        cells.append(row);
    }
    object.add("rows", rows)
        .add("cols", cols)
        .add("fixedRows", grid->fixedRows())
        .add("fixedCols", grid->fixedCols())
        .add("topRow", grid->topRow())
        .add("fontSize", grid->fontSize())
        .add("widths", widths)
        .add("align", align)
        .add("fixedAlign", fixedAlign)
        .add("cells", cells)
        .addEncoded("back", cellColours(grid->setBackColours()))
        .addEncoded("fore", cellColours(grid->setForeColours()))
        .add("row", grid->row())
        .add("col", grid->col());
}

void addChart(JsonObject& object, const Chart* chart)
{
    QJsonArray rows;
    for (const Chart::Row& row : chart->rowsData())
        rows.append(QJsonArray{textOrNull(row.label), chart->valueText(row.value)});
    const auto axis = chart->axis();
    object.add("rows", rows)
        .add("axis", axis ? QJsonValue(QJsonArray{axis->first, axis->second})
                          : QJsonValue(QJsonValue::Null));
}

void addKeys(JsonObject& object, Kind kind, const QWidget* control, bool visible)
{
    switch (kind) {
    case Kind::Frame:
    case Kind::Image:
        object.add("visible", visible);
        break;
    case Kind::Button: {
        const auto* button = static_cast<const QAbstractButton*>(control);
        object.add("text", button->text())
            .add("enabled", button->isEnabled())
            .add("visible", visible)
            .add("back", buttonBack(button));
        break;
    }
    case Kind::Check:
    case Kind::Option: {
        const auto* button = static_cast<const QAbstractButton*>(control);
        object.add("text", button->text())
            .add("checked", button->isChecked())
            .add("enabled", button->isEnabled())
            .add("visible", visible);
        break;
    }
    case Kind::Label: {
        const auto* label = static_cast<const QLabel*>(control);
        object.add("text", label->text())
            .add("back", labelBack(label))
            .add("fore", labelFore(label))
            .add("visible", visible);
        break;
    }
    case Kind::Shape:
        object.add("fill", colourOrNull(static_cast<const Shape*>(control)->fill()))
            .add("visible", visible);
        break;
    case Kind::List: {
        const auto* list = static_cast<const QListWidget*>(control);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->item(i)->text());
        object.add("entries", stringArray(entries))
            .add("current", list->currentRow())
            .add("enabled", list->isEnabled())
            .add("visible", visible);
        break;
    }
    case Kind::Text:
        object.add("text", textOf(control))
            .add("enabled", control->isEnabled())
            .add("visible", visible);
        break;
    case Kind::Combo: {
        const auto* combo = static_cast<const QComboBox*>(control);
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        object.add("text", combo->currentText())
            .add("entries", stringArray(entries))
            .add("visible", visible)
            .add("current", combo->currentIndex())
            .add("enabled", combo->isEnabled());
        break;
    }
    case Kind::Time:
    case Kind::Date: {
        const auto* edit = static_cast<const QDateTimeEdit*>(control);
        object.add("text", edit->text()).add("enabled", edit->isEnabled()).add("visible", visible);
        break;
    }
    case Kind::Tabs: {
        const auto* tabs = static_cast<const QTabWidget*>(control);
        QStringList entries;
        for (int i = 0; i < tabs->count(); ++i)
            entries.append(tabs->tabText(i));
        object.add("entries", stringArray(entries))
            .add("current", tabs->currentIndex())
            .add("visible", visible);
        break;
    }
    case Kind::Calendar:
        object
            .add("selected", static_cast<const MonthCalendar*>(control)->selected().toString(
                                 QStringLiteral("yyyy/MM/dd")))
            .add("visible", visible);
        break;
    case Kind::Grid:
        object.add("visible", visible);
        addGrid(object, static_cast<const Grid*>(control));
        break;
    case Kind::Chart:
        object.add("visible", visible);
        addChart(object, static_cast<const Chart*>(control));
        break;
    case Kind::None:
        break;
    }
}

// The named control that holds the focus widget (an editable combo box for its line edit).
QJsonValue focusName()
{
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return w->objectName();
    return QJsonValue::Null;
}

} // namespace

Kind kindOf(const QWidget* control)
{
    if (qobject_cast<const Grid*>(control))
        return Kind::Grid;
    if (qobject_cast<const Chart*>(control))
        return Kind::Chart;
    if (qobject_cast<const MonthCalendar*>(control))
        return Kind::Calendar;
    if (qobject_cast<const QCheckBox*>(control))
        return Kind::Check;
    if (qobject_cast<const QRadioButton*>(control))
        return Kind::Option;
    if (qobject_cast<const QAbstractButton*>(control))
        return Kind::Button;
    if (qobject_cast<const Picture*>(control))
        return Kind::Image;
    if (qobject_cast<const QLabel*>(control))
        return Kind::Label;
    if (qobject_cast<const Shape*>(control))
        return Kind::Shape;
    if (qobject_cast<const QListWidget*>(control))
        return Kind::List;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
        qobject_cast<const QTextEdit*>(control))
        return Kind::Text;
    if (qobject_cast<const QComboBox*>(control))
        return Kind::Combo;
    if (qobject_cast<const QTimeEdit*>(control))
        return Kind::Time;
    if (qobject_cast<const QDateEdit*>(control))
        return Kind::Date;
    if (qobject_cast<const QTabWidget*>(control))
        return Kind::Tabs;
    if ((qobject_cast<const QFrame*>(control) || qobject_cast<const QGroupBox*>(control)) &&
        control->objectName().startsWith(QLatin1String("fra")))
        return Kind::Frame;
    return Kind::None;
}

QString kindName(Kind kind)
{
    static const char* const names[] = {"",      "frame", "button", "check", "option", "label",
                                        "shape", "image", "list",   "text",  "combo",  "calendar",
                                        "grid",  "chart", "time",   "date",  "tabs"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

bool isShown(const QWidget* control, const QWidget* window)
{
    return window->isVisible() && (control == window || control->isVisibleTo(window));
}

QString control(const QString& name, const QWidget* control, const QWidget* window)
{
    const Kind kind = kindOf(control);
    if (kind == Kind::None)
        return QString();
    JsonObject object = header(name, kindName(kind));
    addKeys(object, kind, control, isShown(control, window));
    return object.text();
}

QString window(const FrmMain& window)
{
    // Like the frames' own "visible": nothing shows while the window does not.
    const QFrame* frame = window.isVisible() ? window.visibleFrame() : nullptr;
    return header(QStringLiteral("window"), QStringLiteral("window"))
        .add("title", window.windowTitle())
        .add("frame", frame ? QJsonValue(frame->objectName()) : QJsonValue(QJsonValue::Null))
        .add("focus", focusName())
        .add("ended", window.isEnded())
        .text();
}

QString messages(const ScriptedDialogs& dialogs, const QString& folder)
{
    QStringList entries;
    for (const ScriptedDialogs::Entry& entry : dialogs.log()) {
        JsonObject object;
        if (entry.type == ScriptedDialogs::Entry::Type::Message) {
            object.add("type", QStringLiteral("message"))
                .add("title", entry.title)
                .add("text", entry.text)
                .add("icon", entry.icon)
                .add("buttons", entry.buttons)
                .add("answer", textOrNull(entry.answer));
        } else if (entry.type == ScriptedDialogs::Entry::Type::SaveFile) {
            // The suggested folder is the user's home: only the file name is the program's.
            std::optional<QString> answer = entry.answer;
            if (answer && !folder.isEmpty())
                answer = QDir(folder).relativeFilePath(*answer);
            object.add("type", QStringLiteral("savefile"))
                .add("title", entry.title)
                .add("suggested", QFileInfo(entry.text).fileName())
                .add("filter", entry.filter)
                .add("answer", textOrNull(answer));
        } else if (entry.type == ScriptedDialogs::Entry::Type::OpenFile) {
            std::optional<QString> answer = entry.answer;
            if (answer && !folder.isEmpty())
                answer = QDir(folder).relativeFilePath(*answer);
            object.add("type", QStringLiteral("openfile"))
                .add("title", entry.title)
                .add("filter", entry.filter)
                .add("answer", textOrNull(answer));
        } else if (entry.type == ScriptedDialogs::Entry::Type::Choice) {
            QString offered;
            for (const bool box : entry.ticked)
                offered += box ? QLatin1Char('x') : QLatin1Char('-');
            object.add("type", QStringLiteral("choice"))
                .add("title", entry.title)
                .add("text", entry.text)
                .add("items", entry.items.join(QLatin1Char('\n')))
                .add("offered", offered)
                .add("answer", textOrNull(entry.answer));
        } else if (entry.type == ScriptedDialogs::Entry::Type::Question) {
            object.add("type", QStringLiteral("question"))
                .add("title", entry.title)
                .add("text", entry.text)
                .add("buttons", entry.items.join(QLatin1Char('\n')))
                .add("answer", textOrNull(entry.answer));
        } else if (entry.type == ScriptedDialogs::Entry::Type::Progress) {
            object.add("type", QStringLiteral("progress"))
                .add("title", entry.title)
                .add("text", entry.text)
                .add("answer", textOrNull(entry.answer));
        } else {
            object.add("type", QStringLiteral("input"))
                .add("title", entry.title)
                .add("prompt", entry.text)
                .add("answer", textOrNull(entry.answer));
        }
        entries.append(object.text());
    }
    return header(QStringLiteral("messages"), QStringLiteral("messages"))
        .addEncoded("list", QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']'))
        .text();
}

QString help(const HelpSystem& help)
{
    return header(QStringLiteral("help"), QStringLiteral("help"))
        .add("requests", stringArray(help.requests()))
        .add("open", help.isOpen())
        .text();
}

QString file(const QString& name, const QString& path)
{
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    return header(name, QStringLiteral("file"))
        .add("text", readable ? QJsonValue(Cp932::decodeLossy(file.readAll()))
                              : QJsonValue(QJsonValue::Null))
        .text();
}

QString textFile(const QString& name, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return header(name, QStringLiteral("text"))
            .add("bom", QJsonValue(QJsonValue::Null))
            .add("text", QJsonValue(QJsonValue::Null))
            .text();
    QByteArray bytes = file.readAll();
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom)
        bytes.remove(0, 3);
    return header(name, QStringLiteral("text"))
        .add("bom", bom)
        .add("text", QString::fromUtf8(bytes))
        .text();
}

QString toolTip()
{
    return header(QStringLiteral("tooltip"), QStringLiteral("tooltip"))
        .add("text",
             QToolTip::isVisible() ? QJsonValue(QToolTip::text()) : QJsonValue(QJsonValue::Null))
        .text();
}

} // namespace StateDump
