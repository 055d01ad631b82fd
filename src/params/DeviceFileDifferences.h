#pragma once
// DeviceFileDifferences: the parameters as the DTU last gave them in a read, kept beside the
// window, and what a parameter file loaded afterwards holds otherwise. Only the fields of the
// parameter file that the read filled are compared (a field the device did not send has no
// device value); a text is compared as it stands, a choice by its position, a box by its check.

#include "params/FieldValues.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

class IFormView;

class DeviceFileDifferences
{
public:
    struct Difference
    {
        QString field;  // designer name
        QString device; // as the user reads it, in the language asked for
        QString file;
    };

    // A DTU's read reply (its records as hex digits) has filled the window.
    void deviceRead(QStringView recordsHex);
    // What the window shows came from somewhere else (an SMS modem's read): nothing to compare.
    void forget() { m_device.reset(); }
    [[nodiscard]] bool hasDevice() const { return m_device != nullptr; }

    // The fields of the parameter file whose value in the form (just loaded from a file) differs
    // from the device's, in the file's key order; nothing before a read.
    [[nodiscard]] QList<Difference> compare(const IFormView& form, bool english) const;

private:
    std::unique_ptr<FieldValues> m_device;
};
