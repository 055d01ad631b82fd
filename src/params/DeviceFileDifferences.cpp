/*
 * Keeps the device's decoded parameters in a FieldValues and compares the form against them field
 * by field. compare walks ParameterFile::keys() and skips every key the decode did not write.
 */
#include "params/DeviceFileDifferences.h"

#include "params/ParameterCodec.h"
#include "store/ParameterFile.h"

void DeviceFileDifferences::deviceRead(QStringView recordsHex)
{
    // Decoding into a fresh object means fields from an earlier read that this one lacks do not
    // linger, and the previous snapshot is replaced only once decoding is done.
    auto values = std::make_unique<FieldValues>();
    ParameterCodec::DecodeParameterRecords(*values, recordsHex);
    m_device = std::move(values);
}

QList<DeviceFileDifferences::Difference> DeviceFileDifferences::compare(const IFormView& form,
                                                                        bool english) const
{
    QList<Difference> out;
    if (!m_device)
        return out;
    using Kind = ParameterFile::Kind;
    for (const ParameterFile::Key& key : ParameterFile::keys()) {
        const QString field = QString::fromLatin1(key.field);
        if (!m_device->wasWritten(field))
            continue;
        // The file's value, kept the way the device's is, so both read alike.
        FieldValues file;
        bool same = false;
        switch (key.kind) {
        case Kind::Text:
            file.setText(field, form.text(field));
            same = m_device->text(field) == file.text(field);
            break;
        case Kind::Choice:
            file.setItemIndex(field, form.itemIndex(field));
            same = m_device->itemIndex(field) == file.itemIndex(field);
            break;
        case Kind::Truth:
            file.setChecked(field, form.checked(field));
            same = m_device->checked(field) == file.checked(field);
            break;
        }
        // Both sides are recorded as shown text in the language asked for.
        if (!same)
            out.append({field, m_device->shown(field, english), file.shown(field, english)});
    }
    return out;
}
