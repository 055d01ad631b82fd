#pragma once
// DifferenceMarks: the fields of the main window whose value from a parameter file differs from
// what the device gave in its last read. A marked field gets a light amber ground and a dashed
// dark border (the dashes tell it apart without the colour) and the tooltip "device: … / file: …";
// its own tooltip comes back when the mark goes: on Clear, on the next file, or as soon as its
// value changes (a read, the user's hand).

#include "params/DeviceFileDifferences.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;
class WidgetForm;

class DifferenceMarks final : public QObject
{
    Q_OBJECT
public:
    DifferenceMarks(const WidgetForm& form, QObject* parent = nullptr);

    // Marks exactly these fields, in the words of that language.
    void show(const QList<DeviceFileDifferences::Difference>& differences, bool english);
    void clear();
    // The fields marked now, in no particular order.
    [[nodiscard]] QStringList marked() const { return m_marks.keys(); }

private:
    struct Mark
    {
        QPointer<QWidget> widget;
        QString toolTip; // the field's own
        QString styleSheet;
        QMetaObject::Connection changed;
    };
    void unmark(const QString& field);

    const WidgetForm& m_form;
    QHash<QString, Mark> m_marks;
};
