#include "AccessibleFaces.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(widget);
    if (className == QLatin1String("MonthCalendar"))
        return new CalendarAccessible(widget);
    return nullptr;
}

} // namespace

void AccessibleFaces::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

ComboBoxAccessible::ComboBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QComboBox* ComboBoxAccessible::box() const
{
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    return QAccessibleWidget::text(t);
}

int ComboBoxAccessible::childCount() const
{
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (child->object() == box()->view())
        return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface* ComboBoxAccessible::childAt(int x, int y) const
{
    if (box()->isEditable()) {
        QLineEdit* field = box()->lineEdit();
        if (QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(x, y))
            return child(1);
    }
    return nullptr;
}

QStringList ComboBoxAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

QString ComboBoxAccessible::localizedActionDescription(const QString& action) const
{
    if (action == showMenuAction() || action == pressAction())
        return QComboBox::tr("Open the combo box selection popup");
    return QString();
}

void ComboBoxAccessible::doAction(const QString& action)
{
    if (action != showMenuAction() && action != pressAction())
        return;
    if (box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

CalendarAccessible::CalendarAccessible(QWidget* calendar)
    : QAccessibleWidget(calendar, QAccessible::Grouping)
{
}
