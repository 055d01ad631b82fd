// Device ↔ file differences in the real window against the simulator: after a read, a parameter
// file that holds two values otherwise marks exactly those two fields, says so, and the marks go
// with Clear or as soon as the field changes.
#include "WindowOnPty.h"
#include "app/DifferenceMarks.h"
#include "store/ParameterFile.h"
#include "store/PrivateProfile.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class FileDifferences : public WindowOnPty
{
protected:
    // The set as the window holds it now, saved to a file, then two of its keys changed.
    QString fileWithTwoChanges()
    {
        const QString path = dir.filePath("site.ini");
        PrivateProfile file(path);
        ParameterFile::SaveParameterSet(window->form(), file);
        file.writeString("APNParameters", "APN", "internet");
        file.writeInteger("APNParameters", "NetworkProtocol",
                          window->form().itemIndex("ComboBox6") == 0 ? 1 : 0);
        file.commit();
        return path;
    }

    void load(const QString& path)
    {
        prompter.fileAnswers = {path};
        click("MenuLoadFile");
    }

    QStringList marked() const
    {
        QStringList fields = window->differenceMarks().marked();
        fields.sort();
        return fields;
    }

    QWidget* widget(const char* name) const
    {
        return qobject_cast<QWidget*>(window->widgetForm().object(QLatin1String(name)));
    }
};

TEST_P(FileDifferences, MarksExactlyTheFieldsTheFileHoldsOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(openFindAndRead());
    const QString deviceApn = window->form().text("Edit16");
    ASSERT_NE(deviceApn, "internet");
    const QString ownTip = widget("Edit16")->toolTip();
    load(fileWithTwoChanges());

    EXPECT_EQ(marked(), (QStringList{"ComboBox6", "Edit16"}));
    EXPECT_EQ(widget("Edit16")->toolTip(),
              tr("device: %1 / file: internet", "设备：%1 / 文件：internet").arg(deviceApn));
    EXPECT_FALSE(widget("Edit16")->styleSheet().isEmpty());
    const QString summary =
        tr("2 field(s) of the file differ from the device's last read (marked).",
           "文件中有 2 个字段与设备上次读取的不同（已标出）。");
    EXPECT_EQ(window->status(StatusPanel::Operation), summary);
    EXPECT_TRUE(window->logLines().contains(summary));
    EXPECT_TRUE(window->logLines().contains(
        tr("APN: device \"%1\", file \"internet\"", "APN：设备“%1”，文件“internet”")
            .arg(deviceApn)))
        << window->logLines().join(" | ").toStdString();

    // The user's own change takes a field's mark away; Clear takes the rest with the log.
    qobject_cast<QLineEdit*>(widget("Edit16"))->setText(deviceApn);
    EXPECT_EQ(marked(), QStringList{"ComboBox6"});
    EXPECT_EQ(widget("Edit16")->toolTip(), ownTip);
    EXPECT_TRUE(widget("Edit16")->styleSheet().isEmpty());
    click("SpeedButtonClear");
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_TRUE(widget("ComboBox6")->styleSheet().isEmpty());
}

TEST_P(FileDifferences, AFileLikeTheDeviceMarksNothingAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openFindAndRead());
    const QString path = dir.filePath("same.ini");
    PrivateProfile file(path);
    ParameterFile::SaveParameterSet(window->form(), file);
    load(path);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(window->status(StatusPanel::Operation),
              tr("The file holds what the device gave in its last read.",
                 "文件与设备上次读取的参数相同。"));
}

TEST_P(FileDifferences, BeforeAnyReadALoadComparesNothing)
{
    openWindow();
    const QString path = dir.filePath("site.ini");
    writeFileBytes(path, "[APNParameters]\r\nAPN=internet\r\n");
    load(path);
    ASSERT_TRUE(boxShown("Get Parameters successfully!"));
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_FALSE(window->logLines().join("\n").contains(tr("last read", "上次读取")));
}

DTU_IN_BOTH_LANGUAGES(FileDifferences);

} // namespace
