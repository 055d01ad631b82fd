// The real main window with the real boxes and file dialogs: the four parameter-file entries of
// the Do menu, driven as a user would, in Chinese and in English.
#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "Languages.h"
#include "TempDir.h"
#include "app/MainForm.h"
#include "app/QtPrompter.h"
#include "app/WidgetForm.h"
#include "core/GlobleVar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Answers the modal windows as they open: a box is read and confirmed, a file dialog gets the
// name typed into its name field and Enter.
class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::look);
        m_timer.start(10);
    }

    QStringList boxes;         // the texts of the boxes shown
    QStringList dialogFolders; // the folders the file dialogs opened in
    QStringList names;         // typed into the next file dialogs, in order

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (names.isEmpty())
                return;
            dialogFolders << dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->clear();
            QTest::keyClicks(name, names.takeFirst());
            QTest::keyClick(name, Qt::Key_Return);
        }
    }

    QTimer m_timer;
};

class ParameterFiles : public InBothLanguages
{
protected:
    void SetUp() override
    {
        writeFileBytes(dir.filePath("Config.ini"),
                       "[Ver]\r\nCEO=" + QByteArray(GetParam()) + "\r\n[info]\r\nCOM=1\r\n");
        window = std::make_unique<TForm1>(state, serial, prompter, clock);
        prompter.setParent(window.get());
        window->show();
        // The power-off hint of the serial mode comes first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.boxes.isEmpty(); }, 5000));
        driver.boxes.clear();
    }
    void TearDown() override { window.reset(); }

    void trigger(const char* entry)
    {
        auto* action = qobject_cast<QAction*>(window->widgetForm().object(QLatin1String(entry)));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    IFormView& form() { return window->form(); }

    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    ProgramState state;
    FakeSerialLibrary serial;
    QtPrompter prompter;
    FakeClock clock;
    ModalDriver driver;
    std::unique_ptr<TForm1> window;
};

TEST_P(ParameterFiles, BothMenuPairsKeepAndRestoreTheSet)
{
    form().setText("Edit1", "13912345678");
    form().setText("Edit16", QStringLiteral("物联网"));
    form().setItemIndex("ComboBox8", 10);
    form().setChecked("CheckBox4", true);
    trigger("MenuSaveParams");
    EXPECT_EQ(driver.boxes, QStringList{"Save Parameters successfully!"});
    const QByteArray config = readFileBytes(dir.filePath("Config.ini"));
    EXPECT_TRUE(
        config.startsWith("[Ver]\r\nCEO=" + QByteArray(GetParam()) + "\r\n[info]\r\nCOM=1\r\n"));
    EXPECT_TRUE(config.contains("GPRSID=13912345678\r\n"));

    form().setText("Edit1", "");
    form().setChecked("CheckBox4", false);
    trigger("MenuGetParams");
    EXPECT_EQ(driver.boxes.last(), "Get Parameters successfully!");
    EXPECT_EQ(form().text("Edit1"), "13912345678");
    EXPECT_EQ(form().text("Edit16"), QStringLiteral("物联网"));
    EXPECT_TRUE(form().checked("CheckBox4"));
    EXPECT_TRUE(form().enabled("ComboBox25")); // the box acted like a click

    // Save as: the name typed without extension gets ".ini".
    driver.names = {QStringLiteral("site1")};
    trigger("MenuSaveAs");
    const QString site = dir.filePath("site1.ini");
    EXPECT_TRUE(QFile::exists(site));
    EXPECT_EQ(driver.dialogFolders.value(0), QDir(dir.path()).absolutePath());
    EXPECT_EQ(window->logLines().last(), QStringLiteral("成功保存参数文件：") + site);

    form().setText("Edit1", "13800000000");
    form().setItemIndex("ComboBox8", 0);
    driver.names = {QStringLiteral("site1.ini")};
    trigger("MenuLoadFile");
    EXPECT_EQ(form().text("Edit1"), "13912345678");
    EXPECT_EQ(form().itemIndex("ComboBox8"), 10);
    EXPECT_EQ(window->logLines().last(), QStringLiteral("成功读取参数文件：") + site);
    EXPECT_EQ(driver.boxes.count("Get Parameters successfully!"), 2);
}

DTU_IN_BOTH_LANGUAGES(ParameterFiles);

} // namespace
