#include "app/DifferenceMarks.h"

#include "app/WidgetForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {

// Amber and dark brown differ in lightness as much as in hue: they stay apart for every kind of
// colour blindness, and the dashes say it once more.
// The rule names the field's own class: its tooltip and a list's drop-down keep their looks.
QString markedStyle(const QWidget& widget)
{
    return QStringLiteral("%1 { background-color: #FFE08A; border: 2px dashed #7A3E00; "
                          "color: black; }")
        .arg(QLatin1String(widget.metaObject()->className()));
}

} // namespace

DifferenceMarks::DifferenceMarks(const WidgetForm& form, QObject* parent)
    : QObject(parent)
    , m_form(form)
{}

void DifferenceMarks::show(const QList<DeviceFileDifferences::Difference>& differences,
                           bool english)
{
    clear();
    for (const DeviceFileDifferences::Difference& d : differences) {
        auto* widget = qobject_cast<QWidget*>(m_form.object(d.field));
        if (!widget)
            continue;
        Mark mark{widget, widget->toolTip(), widget->styleSheet(), {}};
        const QString field = d.field;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            mark.changed =
                connect(edit, &QLineEdit::textChanged, this, [this, field] { unmark(field); });
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            mark.changed = connect(box, &QComboBox::currentIndexChanged, this,
                                   [this, field] { unmark(field); });
        widget->setStyleSheet(markedStyle(*widget));
        widget->setToolTip((english ? QStringLiteral("device: %1 / file: %2")
                                    : QStringLiteral("设备：%1 / 文件：%2"))
                               .arg(d.device, d.file));
        m_marks.insert(field, mark);
    }
}

void DifferenceMarks::unmark(const QString& field)
{
    const auto it = m_marks.find(field);
    if (it == m_marks.end())
        return;
    disconnect(it->changed);
    if (it->widget) {
        it->widget->setStyleSheet(it->styleSheet);
        it->widget->setToolTip(it->toolTip);
    }
    m_marks.erase(it);
}

void DifferenceMarks::clear()
{
    const QStringList fields = m_marks.keys();
    for (const QString& field : fields)
        unmark(field);
}
