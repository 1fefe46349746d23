#include "scenario/InputDriver.h"

#include "ui/GraphicalCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace InputDriver {
namespace {

const std::pair<const char*, Qt::Key> KeyTable[] = {
    {"Enter", Qt::Key_Return},
    {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down},
    {"Escape", Qt::Key_Escape},
    {"Tab", Qt::Key_Tab},
    {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},
    {"Home", Qt::Key_Home},
    {"End", Qt::Key_End},
    {"PageUp", Qt::Key_PageUp},
    {"PageDown", Qt::Key_PageDown},
    {"Backspace", Qt::Key_Backspace},
    {"Delete", Qt::Key_Delete},
    {"Space", Qt::Key_Space},
    {"F1", Qt::Key_F1},
    {"F2", Qt::Key_F2},
};

// Where a click on the control lands: a plain check box or option button only reacts on its
// box and text, which need not fill the widget.
QPoint clickPoint(QWidget* control)
{
    const bool check = qobject_cast<QCheckBox*>(control) && !qobject_cast<GraphicalCheck*>(control);
    const bool option = qobject_cast<QRadioButton*>(control);
    if (!check && !option)
        return control->rect().center();
    const auto* button = static_cast<QAbstractButton*>(control);
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    const QRect area = control->style()->subElementRect(
        check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &opt, control);
    return area.isValid() ? area.center() : control->rect().center();
}

// A scroll area takes its clicks on its viewport.
QWidget* mouseTarget(QWidget* control)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        return area->viewport();
    return control;
}

void moveHeld(QWidget* target, const QPoint& pos)
{
    QTest::mouseMove(target, pos);
#if QT_VERSION < QT_VERSION_CHECK(6, 3, 0)
    // Before 6.3 QTest moves the cursor without the pressed button.
    QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
#endif
}

} // namespace

void settle()
{
    QCoreApplication::processEvents();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void clickAt(QWidget* target, const QPoint& pos)
{
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

void click(QWidget* control)
{
    QWidget* target = mouseTarget(control);
    clickAt(target, target == control ? clickPoint(control) : target->rect().center());
}

void pickEntry(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    settle();
    clickAt(list->viewport(), list->visualItemRect(item).center());
}

bool pickEntry(QComboBox* combo, int index)
{
    combo->showPopup();
    settle();
    QAbstractItemView* view = combo->view();
    const QModelIndex entry =
        combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    view->scrollTo(entry);
    settle();
    const QPoint pos = view->visualRect(entry).center();
    QTest::mouseMove(view->viewport(), pos);
    clickAt(view->viewport(), pos);
    settle();
    if (view->isVisible()) {
        combo->hidePopup();
        settle();
        return false;
    }
    return true;
}

void typeInto(QWidget* clickTarget, QWidget* keyTarget, const QString& text)
{
    clickAt(clickTarget, clickTarget->rect().center());
    settle();
    QTest::keyClick(keyTarget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(keyTarget, Qt::Key_Backspace);
        return;
    }
    for (const char32_t code : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&code, 1);
        if (code >= 0x20 && code < 0x7F)
            QTest::keyClick(keyTarget, static_cast<char>(code));
        else
            // As an input method hands over a character that has no key of its own.
            QTest::sendKeyEvent(QTest::Click, keyTarget, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

bool keyFromName(const QString& name, Qt::Key& key, Qt::KeyboardModifiers& modifiers)
{
    modifiers = Qt::NoModifier;
    QString rest = name;
    const auto takePrefix = [&rest](QLatin1String prefix) {
        if (!rest.startsWith(prefix))
            return false;
        rest = rest.mid(prefix.size());
        return true;
    };
    if (takePrefix(QLatin1String("Ctrl+"))) {
        modifiers = Qt::ControlModifier;
        // Ctrl+Shift+Z: the other key of redo.
        if (takePrefix(QLatin1String("Shift+")))
            modifiers |= Qt::ShiftModifier;
    } else if (takePrefix(QLatin1String("Alt+"))) {
        // Alt+Up and Alt+Down move a list's entry; Alt with a letter opens a menu.
        modifiers = Qt::AltModifier;
    } else {
        return keyFromName(name, key);
    }
    if (rest.size() == 1 && rest.at(0) >= QLatin1Char('A') && rest.at(0) <= QLatin1Char('Z')) {
        key = Qt::Key(Qt::Key_A + (rest.at(0).unicode() - 'A'));
        return true;
    }
    return keyFromName(rest, key);
}

bool keyFromName(const QString& name, Qt::Key& key)
{
    // The digit keys, for the view shortcuts (Ctrl+1 … Ctrl+8) and for typing a count.
    if (name.size() == 1 && name.at(0) >= QLatin1Char('0') && name.at(0) <= QLatin1Char('9')) {
        key = Qt::Key(Qt::Key_0 + (name.at(0).unicode() - '0'));
        return true;
    }
    for (const auto& [keyName, code] : KeyTable) {
        if (name == QLatin1String(keyName)) {
            key = code;
            return true;
        }
    }
    return false;
}

QString keyNames()
{
    QStringList names;
    for (const auto& entry : KeyTable)
        names.append(QString::fromLatin1(entry.first));
    names.append(QStringLiteral("0 … 9"));
    names.append(QStringLiteral("Ctrl+A … Ctrl+Z"));
    names.append(QStringLiteral("Ctrl+ or Ctrl+Shift+ with any of these"));
    names.append(QStringLiteral("Alt+A … Alt+Z, Alt+ with any of these"));
    return names.join(QStringLiteral(", "));
}

void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!control->isAncestorOf(QApplication::focusWidget()) &&
        QApplication::focusWidget() != control) {
        control->setFocus(Qt::OtherFocusReason);
        settle();
    }
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && (focus == control || control->isAncestorOf(focus)) ? focus : control;
    QTest::keyClick(target, key, modifiers);
}

void dragEntry(QListWidget* list, QListWidgetItem* from, QListWidgetItem* to)
{
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualItemRect(from).center();
    const QPoint end = list->visualItemRect(to).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // Past the drag distance first, then on in steps, so that both a drag start and the
    // entries passed over are seen.
    const int nudge = QApplication::startDragDistance() + 1;
    const QPoint away = start + QPoint(0, end.y() >= start.y() ? nudge : -nudge);
    moveHeld(viewport, away);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
        moveHeld(viewport, away + (end - away) * i / steps);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
}

} // namespace InputDriver
